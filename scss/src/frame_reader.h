#pragma once
// FrameReader: splits the input byte stream into length-prefixed frames.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "host_error.h"

namespace corvane {

class ByteSource;

// One frame as it arrived: the compilation id and the still encoded body.
struct RawFrame {
  uint64_t compilation_id = 0;
  std::string body;
};

// A frame's header: its compilation id and the size of the body that follows.
struct FrameHeader {
  uint64_t compilation_id = 0;
  uint64_t body_size = 0;
};

// Splits a byte stream into frames: a varint length, a varint compilation id, and a body of
// the length minus the bytes the id took. Bytes after a frame stay buffered for the next one.
class FrameReader {
 public:
  static constexpr size_t kBufferSize = 8192;
  // The largest body accepted; a longer frame is refused before anything is allocated.
  static constexpr uint64_t kMaxBodySize = 2147483647;
  // A body is reserved whole up to this size before its bytes arrive, so that it is allocated
  // once and never copied while it fills; past it, what is held doubles as the bytes come. A
  // length that is claimed but never sent costs no more than this unused reservation.
  static constexpr size_t kReservedBodySize = size_t{64} << 20;

  explicit FrameReader(ByteSource& source);
  ~FrameReader();

  // The next frame. The end of the input before a frame is UnexpectedEof; the end inside the
  // body is "failed to read whole buffer"; an operating-system error inside the body is marked
  // `fatal_body_read`.
  HostResult<RawFrame> read_frame();

  // The same in parts: the header, then the body in pieces whose sizes add up to its size.
  HostResult<FrameHeader> read_header();
  // The next `size` bytes of the body, which replace what `part` held. Errors as read_frame's.
  HostStatus read_body(uint64_t size, std::string& part);
  // The bytes that have arrived after what was read so far, not taken yet: often the start of
  // the body, read with the header.
  std::string_view buffered() const { return std::string_view(buffer_.get() + pos_, end_ - pos_); }

 private:
  // Refills the empty buffer; false at the end of input or on an error (then `error_` is set).
  bool refill();
  HostStatus read_header_varint(uint64_t& value, uint64_t& encoded_size);

  ByteSource& source_;
  std::unique_ptr<char[]> buffer_;
  size_t pos_ = 0;
  size_t end_ = 0;
  int error_ = 0;
};

}  // namespace corvane
