#pragma once
// encode_frame: an outbound message as one length-prefixed frame.
#include <cstdint>
#include <string>

#include "host_error.h"

namespace corvane {

namespace protocol {
struct OutboundMessage;
}

// The largest message body that may be written.
inline constexpr uint64_t kMaxOutboundBodySize = 2147483647;

// The whole frame for the message: length, compilation id, body. A body above the limit is
// refused before any byte of the frame exists.
HostResult<std::string> encode_frame(const protocol::OutboundMessage& message, uint64_t compilation_id);

}  // namespace corvane
