#include "frame_writer.h"

#include "protocol/outbound.h"
#include "protocol/wire_writer.h"

namespace corvane {

HostResult<std::string> encode_frame(const protocol::OutboundMessage& message, uint64_t compilation_id) {
  using protocol::varint_size;
  uint64_t body_size = protocol::compute_size(message);
  if (body_size > kMaxOutboundBodySize) return HostError::wire(protocol::WireError::MessageTooLarge);
  uint64_t length = body_size + varint_size(compilation_id);
  std::string frame;
  frame.reserve(static_cast<size_t>(varint_size(length) + length));
  protocol::WireWriter w(frame);
  w.write_varint(length);
  w.write_varint(compilation_id);
  protocol::write_fields(w, message);
  return frame;
}

}  // namespace corvane
