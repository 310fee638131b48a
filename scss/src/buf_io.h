#pragma once
// The only code that touches standard input and output: one frame per call.
#include <cstdint>
#include <utility>

#include "host_error.h"
#include "inbound_event.h"

namespace corvane {

namespace protocol {
struct OutboundMessage;
}

// Reads the next frame from standard input and decodes it. An operating-system error while
// the body is read ends the process with status 1 ("Error reading from stdin: ...").
HostResult<std::pair<InboundEvent, uint64_t>> read_message();

// Writes the message as one frame under the compilation id and flushes it to the operating
// system before returning.
HostStatus write_message(protocol::OutboundMessage message, uint64_t compilation_id);

}  // namespace corvane
