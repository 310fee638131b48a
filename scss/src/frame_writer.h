#pragma once
// encode_frame: an outbound message as one length-prefixed frame.
#include <cstdint>
#include <string>
#include <vector>

#include "host_error.h"

namespace corvane {

namespace protocol {
struct OutboundMessage;
struct WireSplice;
}

// The largest message body that may be written.
inline constexpr uint64_t kMaxOutboundBodySize = 2147483647;

// Whether encode_frame takes the message: its body is at most `max_body_size` bytes.
bool fits_in_frame(const protocol::OutboundMessage& message, uint64_t max_body_size = kMaxOutboundBodySize);

// The whole frame for the message: length, compilation id, body. A body above the limit is
// refused before any byte of the frame exists.
HostResult<std::string> encode_frame(const protocol::OutboundMessage& message, uint64_t compilation_id);

// The same frame with its long texts left in the message: the bytes returned with each of
// `splices` (in order) put in at its place, which makes the frame, point into `message`.
HostResult<std::string> encode_frame(const protocol::OutboundMessage& message, uint64_t compilation_id,
                                     std::vector<protocol::WireSplice>& splices);

}  // namespace corvane
