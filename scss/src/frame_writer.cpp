/*
 * Encodes a message in two passes: its size is computed first, because the length stands ahead of
 * the body, and the fields are written after it. Both public forms share one encoder and differ in
 * whether long texts are copied into the frame or handed out as splices.
 */
#include "frame_writer.h"

#include "protocol/outbound.h"
#include "protocol/wire_writer.h"

namespace corvane {

namespace {

HostResult<std::string> encode(const protocol::OutboundMessage& message, uint64_t compilation_id,
                               std::vector<protocol::WireSplice>* splices) {
  using protocol::varint_size;
  uint64_t body_size = protocol::compute_size(message);
  if (body_size > kMaxOutboundBodySize) return HostError::wire(protocol::WireError::MessageTooLarge);
  // The length covers the id as well as the body: with a body of 300 bytes and id 5 it is 301,
  // which itself takes two bytes, so the frame is 303 bytes long.
  uint64_t length = body_size + varint_size(compilation_id);
  std::string frame;
  // Spliced out, a long text needs no room here; what is left of the frame is small.
  if (!splices) frame.reserve(static_cast<size_t>(varint_size(length) + length));
  protocol::WireWriter w = splices ? protocol::WireWriter(frame, *splices) : protocol::WireWriter(frame);
  w.write_varint(length);
  w.write_varint(compilation_id);
  protocol::write_fields(w, message);
  return frame;
}

}  // namespace

bool fits_in_frame(const protocol::OutboundMessage& message, uint64_t max_body_size) {
  return protocol::compute_size(message) <= max_body_size;
}

HostResult<std::string> encode_frame(const protocol::OutboundMessage& message, uint64_t compilation_id) {
  return encode(message, compilation_id, nullptr);
}

HostResult<std::string> encode_frame(const protocol::OutboundMessage& message, uint64_t compilation_id,
                                     std::vector<protocol::WireSplice>& splices) {
  return encode(message, compilation_id, &splices);
}

}  // namespace corvane
