#pragma once
// Sizes and writes of single fields that leave a default value out, shared by the encoders.
#include <cstdint>
#include <string>
#include <vector>

#include "protocol/wire_writer.h"

namespace corvane::protocol {

inline uint64_t text_size(uint32_t number, const std::string& s) {
  return s.empty() ? 0 : bytes_field_size(number, s.size());
}
inline void write_text(WireWriter& w, uint32_t number, const std::string& s) {
  if (!s.empty()) w.write_bytes_field(number, s);
}
// Every element is written, empty texts included.
inline uint64_t texts_size(uint32_t number, const std::vector<std::string>& list) {
  uint64_t size = 0;
  for (const std::string& s : list) size += bytes_field_size(number, s.size());
  return size;
}
inline void write_texts(WireWriter& w, uint32_t number, const std::vector<std::string>& list) {
  for (const std::string& s : list) w.write_bytes_field(number, s);
}
// -0.0 compares equal to 0 and is left out; NaN is written.
inline uint64_t double_size(uint32_t number, double v) { return v != 0 ? double_field_size(number) : 0; }
inline void write_double(WireWriter& w, uint32_t number, double v) {
  if (v != 0) w.write_double_field(number, v);
}
inline uint64_t uint32_size(uint32_t number, uint32_t v) { return v ? uint32_field_size(number, v) : 0; }
inline void write_uint32(WireWriter& w, uint32_t number, uint32_t v) {
  if (v) w.write_uint32_field(number, v);
}
inline uint64_t enum_size(uint32_t number, int32_t v) { return v ? enum_field_size(number, v) : 0; }
inline void write_enum(WireWriter& w, uint32_t number, int32_t v) {
  if (v) w.write_enum_field(number, v);
}
inline uint64_t bool_size(uint32_t number, bool v) { return v ? bool_field_size(number) : 0; }
inline void write_bool(WireWriter& w, uint32_t number, bool v) {
  if (v) w.write_bool_field(number, v);
}

}  // namespace corvane::protocol
