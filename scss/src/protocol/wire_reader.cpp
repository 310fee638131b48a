/*
 * Decodes wire values by moving one cursor, pos_, towards end_, checking what is left before each
 * access. Fixed-size and length-delimited reads test the whole size first, while varints test byte
 * by byte, so a failed read can leave the cursor part-way through a value. Unknown fields go
 * through read_value_of, or through skip_group when they are groups. Nested messages and skipped
 * groups count against the same depth limit.
 */
#include "protocol/wire_reader.h"

#include <cstring>
#include <iterator>

#include "protocol/unknown_fields.h"
#include "tovin/utf8.h"

namespace corvane::protocol {

const char* wire_error_name(WireError error) {
  static const char* const kNames[] = {
      "None",        "UnexpectedEof",  "IncorrectVarint",   "Uint32Overflow",   "InvalidTag",     "InvalidWireType",
      "InvalidUtf8", "RecursionLimit", "UnmatchedEndGroup", "TruncatedMessage", "MessageTooLarge"};
  // Names are looked up by enumerator value, so they must stand in the enum's order; this checks
  // only their number.
  static_assert(std::size(kNames) == static_cast<size_t>(WireError::MessageTooLarge) + 1);
  return kNames[static_cast<size_t>(error)];
}

// The last byte holds the top bits: bit 63 alone in the tenth of a varint, four bits in the
// fifth of a uint32.
WireError WireReader::read_long_varint(uint64_t& value, int max_bytes, uint8_t last_max, WireError too_long) {
  uint64_t result = 0;
  for (int i = 0; i < max_bytes; ++i) {
    if (pos_ == end_) return WireError::UnexpectedEof;
    uint8_t b = *pos_++;
    if (i == max_bytes - 1 && b > last_max) return too_long;
    result |= static_cast<uint64_t>(b & 0x7F) << (7 * i);
    if (b < 0x80) {
      value = result;
      return WireError::None;
    }
  }
  return too_long;
}

WireError WireReader::read_fixed32(uint32_t& value) {
  if (end_ - pos_ < 4) return WireError::UnexpectedEof;
  // Little-endian, whatever the host's order. The casts come before the shifts because a byte
  // promotes to int, where << 24 could reach the sign bit.
  value = static_cast<uint32_t>(pos_[0]) | static_cast<uint32_t>(pos_[1]) << 8 | static_cast<uint32_t>(pos_[2]) << 16 |
          static_cast<uint32_t>(pos_[3]) << 24;
  pos_ += 4;
  return WireError::None;
}

WireError WireReader::read_fixed64(uint64_t& value) {
  if (end_ - pos_ < 8) return WireError::UnexpectedEof;
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = v << 8 | pos_[i];
  pos_ += 8;
  value = v;
  return WireError::None;
}

WireError WireReader::read_double(double& value) {
  uint64_t bits = 0;
  WIRE_TRY(read_fixed64(bits));
  std::memcpy(&value, &bits, sizeof value);
  return WireError::None;
}

WireError WireReader::read_bytes(std::string_view& value) {
  uint64_t length = 0;
  WIRE_TRY(read_varint(length));
  // Compared as a count before the cursor moves, so a huge length can't carry the pointer past the
  // end.
  if (length > static_cast<uint64_t>(end_ - pos_)) return WireError::TruncatedMessage;
  value = std::string_view(reinterpret_cast<const char*>(pos_), static_cast<size_t>(length));
  pos_ += length;
  return WireError::None;
}

WireError WireReader::read_string(std::string& value) {
  std::string_view bytes;
  WIRE_TRY(read_bytes(bytes));
  if (tovin::find_invalid_utf8(bytes) != std::string_view::npos) return WireError::InvalidUtf8;
  value.assign(bytes);
  return WireError::None;
}

WireError WireReader::enter_message(WireReader& nested) {
  if (depth_ >= kMaxDepth) return WireError::RecursionLimit;
  std::string_view bytes;
  WIRE_TRY(read_bytes(bytes));
  // This reader already stands after the message, so its next read is the following field, however
  // far `nested` gets.
  nested = WireReader(bytes, depth_ + 1);
  return WireError::None;
}

WireError WireReader::read_value_of(WireType type, uint64_t& scalar, std::string_view& bytes) {
  switch (type) {
    case WireType::Varint: return read_varint(scalar);
    case WireType::Fixed64: return read_fixed64(scalar);
    case WireType::LengthDelimited: return read_bytes(bytes);
    case WireType::Fixed32: {
      // Read into a 32-bit variable, then widened, since `scalar` is 64 bits.
      uint32_t v = 0;
      WIRE_TRY(read_fixed32(v));
      scalar = v;
      break;
    }
    case WireType::StartGroup:
    case WireType::EndGroup: break;  // the callers' own
  }
  return WireError::None;
}

WireError WireReader::skip_group(uint32_t number, int depth) {
  if (depth >= kMaxDepth) return WireError::RecursionLimit;
  for (;;) {
    if (pos_ == end_) return WireError::UnexpectedEof;
    uint32_t raw = 0;
    WIRE_TRY(read_tag(raw));
    // read_tag has refused types 6 and 7, so the cast gives a named wire type.
    auto type = static_cast<WireType>(raw & 7);
    // The end tag must carry the number of the group it closes; an inner group consumes its own
    // end tag in the recursive call.
    if (type == WireType::EndGroup) return raw >> 3 == number ? WireError::None : WireError::UnmatchedEndGroup;
    uint64_t scalar = 0;
    std::string_view bytes;
    WIRE_TRY(type == WireType::StartGroup ? skip_group(raw >> 3, depth + 1) : read_value_of(type, scalar, bytes));
  }
}

WireError WireReader::read_unknown(uint32_t raw_tag, SpecialFields& into) {
  auto type = static_cast<WireType>(raw_tag & 7);
  if (type == WireType::StartGroup) return skip_group(raw_tag >> 3, depth_);
  if (type == WireType::EndGroup) return WireError::UnmatchedEndGroup;
  UnknownField field{raw_tag >> 3, type, 0, {}};
  std::string_view bytes;
  WIRE_TRY(read_value_of(field.type, field.scalar, bytes));
  field.bytes.assign(bytes);
  // Reached only once the value has been read whole, so a failure adds nothing to `into`.
  into.unknown_fields.push_back(std::move(field));
  return WireError::None;
}

}  // namespace corvane::protocol
