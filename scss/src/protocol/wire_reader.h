#pragma once
// WireReader: reads protobuf wire format from a byte range, nesting depth bounded.
#include <cstdint>
#include <string>
#include <string_view>

#include "protocol/wire_error.h"
#include "protocol/wire_format.h"

namespace corvane::protocol {

struct SpecialFields;

// Reads protobuf wire format from a byte range. A nested message is read through a reader of
// its own over the field's contents, one level deeper; the depth is bounded so that hostile
// nesting ends in an error, never in a deep recursion.
class WireReader {
 public:
  static constexpr int kMaxDepth = 100;

  explicit WireReader(std::string_view bytes, int depth = 0)
      : pos_(reinterpret_cast<const uint8_t*>(bytes.data())), end_(pos_ + bytes.size()), depth_(depth) {}

  bool at_end() const { return pos_ == end_; }
  int depth() const { return depth_; }

  // The raw tag (number << 3 | wire type); fails on number 0, a number beyond 2^29 - 1 or the
  // wire types 6 and 7.
  [[nodiscard]] WireError read_tag(uint32_t& raw_tag) {
    uint64_t v = 0;
    WIRE_TRY(read_varint(v));
    if ((v >> 3) == 0 || (v >> 3) > kMaxFieldNumber) return WireError::InvalidTag;
    if ((v & 7) > 5) return WireError::InvalidWireType;
    raw_tag = static_cast<uint32_t>(v);
    return WireError::None;
  }
  [[nodiscard]] WireError read_varint(uint64_t& value) {
    return read_varint_of(value, 10, 1, WireError::IncorrectVarint);
  }
  // At most 5 bytes and a value that fits in 32 bits.
  [[nodiscard]] WireError read_uint32(uint32_t& value) {
    uint64_t v = 0;
    WIRE_TRY(read_varint_of(v, 5, 0x0F, WireError::Uint32Overflow));
    value = static_cast<uint32_t>(v);
    return WireError::None;
  }
  // Any varint: non-zero is true.
  [[nodiscard]] WireError read_bool(bool& value) { return read_varint_as(value); }
  // Any varint, truncated to 32 bits as protobuf does for int32, so that unnamed numbers survive.
  [[nodiscard]] WireError read_enum(int32_t& value) { return read_varint_as(value); }
  [[nodiscard]] WireError read_fixed32(uint32_t& value);
  [[nodiscard]] WireError read_fixed64(uint64_t& value);
  [[nodiscard]] WireError read_double(double& value);
  // A length-delimited field's contents, viewed in place.
  [[nodiscard]] WireError read_bytes(std::string_view& value);
  // A length-delimited field's contents, which must be UTF-8.
  [[nodiscard]] WireError read_string(std::string& value);
  // Starts a length-delimited message: `nested` reads its contents one level deeper.
  [[nodiscard]] WireError enter_message(WireReader& nested);
  // Reads the value of a field that the message does not know and keeps it; a group is skipped.
  [[nodiscard]] WireError read_unknown(uint32_t raw_tag, SpecialFields& into);

 private:
  template <class T>
  WireError read_varint_as(T& value) {
    uint64_t v = 0;
    WIRE_TRY(read_varint(v));
    value = static_cast<T>(v);
    return WireError::None;
  }
  // A varint of at most `max_bytes` bytes, the last of them at most `last_max`, else `too_long`.
  // Most varints take one byte, which is read here.
  WireError read_varint_of(uint64_t& value, int max_bytes, uint8_t last_max, WireError too_long) {
    if (pos_ == end_ || *pos_ >= 0x80) return read_long_varint(value, max_bytes, last_max, too_long);
    value = *pos_++;
    return WireError::None;
  }
  WireError read_long_varint(uint64_t& value, int max_bytes, uint8_t last_max, WireError too_long);
  // The value of a field of any wire type but the group ones.
  WireError read_value_of(WireType type, uint64_t& scalar, std::string_view& bytes);
  WireError skip_group(uint32_t number, int depth);

  const uint8_t* pos_;
  const uint8_t* end_;
  int depth_;
};

}  // namespace corvane::protocol
