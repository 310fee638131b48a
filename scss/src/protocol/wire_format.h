#pragma once
// Protobuf wire-format basics: wire types, field tags and varint sizes.
#include <cstdint>

namespace corvane::protocol {

enum class WireType : uint8_t {
  Varint = 0,
  Fixed64 = 1,
  LengthDelimited = 2,
  StartGroup = 3,
  EndGroup = 4,
  Fixed32 = 5,
};

// The raw tag of a field: its number and wire type in one varint value.
constexpr uint32_t tag(uint32_t number, WireType type) { return (number << 3) | static_cast<uint32_t>(type); }

constexpr uint32_t kMaxFieldNumber = (1u << 29) - 1;

// Bytes of the varint encoding of v: 1 for 0, else ceil(significant bits / 7).
constexpr uint64_t varint_size(uint64_t v) {
  uint64_t n = 1;
  while (v >= 0x80) {
    v >>= 7;
    ++n;
  }
  return n;
}

}  // namespace corvane::protocol
