#pragma once
// Builds protobuf bytes by hand for decoder tests: each helper returns one whole field.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "protocol/wire_writer.h"

namespace corvane::wire_test {

inline std::string varint(uint64_t v) {
  std::string out;
  protocol::WireWriter(out).write_varint(v);
  return out;
}

inline std::string varint_field(uint32_t number, uint64_t v) {
  return varint(protocol::tag(number, protocol::WireType::Varint)) + varint(v);
}

inline std::string bytes_field(uint32_t number, std::string_view contents) {
  return varint(protocol::tag(number, protocol::WireType::LengthDelimited)) + varint(contents.size()) +
         std::string(contents);
}

inline std::string double_field(uint32_t number, double v) {
  std::string out;
  protocol::WireWriter(out).write_double_field(number, v);
  return out;
}

// A frame: length, compilation id, body.
inline std::string frame(uint64_t compilation_id, std::string_view body) {
  std::string id = varint(compilation_id);
  return varint(id.size() + body.size()) + id + std::string(body);
}

// Bytes written as "\x12\x00" read better than escapes of std::string literals with NULs.
inline std::string bytes(std::initializer_list<int> list) {
  std::string out;
  for (int b : list) out += static_cast<char>(b);
  return out;
}

}  // namespace corvane::wire_test
