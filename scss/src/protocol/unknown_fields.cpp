/*
 * Measures, writes and prints the fields a message kept without knowing them. Sizing and writing
 * walk the same list in the same order and switch on the same wire types, so a change to one
 * switch needs its match in the other. The debug printer shows the same list along with the
 * recorded size.
 */
#include "protocol/unknown_fields.h"

#include <iterator>

#include "protocol/debug_writer.h"
#include "protocol/wire_writer.h"

namespace corvane::protocol {

uint64_t unknown_fields_size(const SpecialFields& fields) {
  uint64_t size = 0;
  for (const UnknownField& f : fields.unknown_fields) {
    // The tag's length depends on the field number. Number 20 holding 3 length-delimited bytes
    // takes 6: two of tag, one of length and 3 of contents.
    size += tag_size(f.number);
    switch (f.type) {
      case WireType::Varint: size += varint_size(f.scalar); break;
      case WireType::Fixed64: size += 8; break;
      case WireType::Fixed32: size += 4; break;
      case WireType::LengthDelimited: size += varint_size(f.bytes.size()) + f.bytes.size(); break;
      case WireType::StartGroup:
      case WireType::EndGroup: break;  // groups are skipped when read, never kept
    }
  }
  return size;
}

void write_unknown_fields(WireWriter& w, const SpecialFields& fields) {
  for (const UnknownField& f : fields.unknown_fields) {
    w.write_tag(f.number, f.type);
    switch (f.type) {
      case WireType::Varint: w.write_varint(f.scalar); break;
      case WireType::Fixed64: w.write_fixed64(f.scalar); break;
      // The scalar is stored in 64 bits for all numeric types; the cast keeps the low 32, matching
      // the 4 bytes counted above.
      case WireType::Fixed32: w.write_fixed32(static_cast<uint32_t>(f.scalar)); break;
      case WireType::LengthDelimited:
        w.write_varint(f.bytes.size());
        w.write_raw(f.bytes);
        break;
      case WireType::StartGroup:
      case WireType::EndGroup: break;
    }
  }
}

namespace {

const char* wire_type_name(WireType type) {
  static const char* const kNames[] = {"Varint", "Fixed64", "LengthDelimited", "StartGroup", "EndGroup", "Fixed32"};
  // Checks the number of names, not their order, which must follow the enum's values because the
  // type is the index.
  static_assert(std::size(kNames) == static_cast<size_t>(WireType::Fixed32) + 1);
  return kNames[static_cast<size_t>(type)];
}

// Kept bytes need not be text: b"..." with printable ASCII as is and every other byte as \xNN.
void write_debug_bytes(std::string& out, std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += "b\"";
  for (char c : bytes) {
    // Where char is signed, a byte from 0x80 up would be negative and give a bad index into kHex.
    auto b = static_cast<unsigned char>(c);
    // The quote and backslash are escaped too, so the closing quote stays unambiguous: a, newline,
    // quote prints as b"a\x0a\x22".
    if (b >= 0x20 && b < 0x7F && b != '"' && b != '\\') {
      out += c;
    } else {
      out += "\\x";
      out += kHex[b >> 4];
      out += kHex[b & 15];
    }
  }
  out += '"';
}

}  // namespace

void write_debug(DebugWriter& d, const SpecialFields& fields) {
  d.begin_struct("SpecialFields");
  d.field("unknown_fields");
  d.begin_list();
  for (const UnknownField& f : fields.unknown_fields) {
    d.item();
    d.begin_struct("UnknownField");
    d.field("number");
    d.uint(f.number);
    d.field("value");
    d.tuple(wire_type_name(f.type), [&] {
      if (f.type == WireType::LengthDelimited) {
        write_debug_bytes(d.out(), f.bytes);
      } else {
        // Prints the raw integer, so a fixed32 holding the float 1.0 shows as 1065353216.
        d.uint(f.scalar);
      }
    });
    d.end_struct();
  }
  d.end_list();
  d.field("cached_size");
  // Equality ignores this size, so equal messages can print differently.
  d.uint(fields.cached_size);
  d.end_struct();
}

}  // namespace corvane::protocol
