#pragma once
// The request loop, the answer to one compile request, and the input's parent path.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "buf_io.h"
#include "frame_writer.h"
#include "host_error.h"
#include "inbound_event.h"

namespace corvane {

namespace protocol {
struct CompileRequest;
struct OutboundMessage;
}

// The compile response to one request: its CSS, or a failure. A response whose body would
// pass `max_body_size` (the frame's limit; smaller in tests) becomes a failure that names the
// limit, "Output too large: the compile response would take more than 2147483647 bytes.", so
// that the request is answered and the next one served.
protocol::OutboundMessage answer_compile_request(protocol::CompileRequest request, uint64_t compilation_id,
                                                 uint64_t max_body_size = kMaxOutboundBodySize);

// Answers one compile request under its compilation id. Only a failed write is an error.
HostStatus handle_compile_request(protocol::CompileRequest request, uint64_t compilation_id);

using ReadMessageFn = HostResult<std::pair<InboundEvent, uint64_t>> (*)();
using HandleCompileRequestFn = HostStatus (*)(protocol::CompileRequest, uint64_t);

// Answers compile requests until reading a frame or writing a response fails, and returns
// that error. Deferred compile requests are answered before the next frame is read; any
// other message is dropped without an answer.
HostStatus run_request_loop(ReadMessageFn read = read_message,
                            HandleCompileRequestFn handle = handle_compile_request);

// The directory of the input's URL taken as a file-system path: "a/b/c.scss" gives "a/b",
// "a/b/" gives "a", "c.scss" the empty text, "/c.scss" "/". The empty text and a bare root
// have none.
std::optional<std::string> input_parent_path(std::string_view url);

}  // namespace corvane
