/*
 * Encodes numbers low-order part first into a small local buffer, then appends them to out_ in one
 * call.
 */
#include "protocol/wire_writer.h"

#include <cstring>

namespace corvane::protocol {

void WireWriter::write_long_varint(uint64_t v) {
  // Ten bytes hold 64 bits at seven per byte. For example, 300 becomes AC 02.
  char buf[10];
  size_t n = 0;
  while (v >= 0x80) {
    buf[n++] = static_cast<char>((v & 0x7F) | 0x80);
    v >>= 7;
  }
  buf[n++] = static_cast<char>(v);
  out_.append(buf, n);
}

void WireWriter::write_fixed32(uint32_t v) {
  char buf[4];
  for (int i = 0; i < 4; ++i) buf[i] = static_cast<char>(v >> (8 * i));
  out_.append(buf, 4);
}

void WireWriter::write_fixed64(uint64_t v) {
  char buf[8];
  for (int i = 0; i < 8; ++i) buf[i] = static_cast<char>(v >> (8 * i));
  out_.append(buf, 8);
}

void WireWriter::write_double_field(uint32_t number, double v) {
  write_tag(number, WireType::Fixed64);
  uint64_t bits = 0;
  // Copies the bit pattern, so NaN payloads and negative zero survive.
  std::memcpy(&bits, &v, sizeof bits);
  write_fixed64(bits);
}

}  // namespace corvane::protocol
