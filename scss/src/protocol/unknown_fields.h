#pragma once
// Unknown fields and SpecialFields, the wire-format bookkeeping every protocol message carries.
#include <cstdint>
#include <string>
#include <vector>

#include "protocol/wire_format.h"

namespace corvane::protocol {

class DebugWriter;
class WireWriter;

// A field that the message does not define (or a defined number with another wire type), kept
// as read so that it shows in the debug text and is written back after the known fields.
struct UnknownField {
  uint32_t number = 0;
  WireType type = WireType::Varint;
  uint64_t scalar = 0;  // varint, fixed32 and fixed64 values
  std::string bytes;    // length-delimited contents

  bool operator==(const UnknownField&) const = default;
};

// The wire-format bookkeeping of every message: its unknown fields and the encoded size that
// the size pass records for the write pass. The size takes no part in equality.
struct SpecialFields {
  std::vector<UnknownField> unknown_fields;
  mutable uint64_t cached_size = 0;

  bool operator==(const SpecialFields& other) const { return unknown_fields == other.unknown_fields; }
};

uint64_t unknown_fields_size(const SpecialFields& fields);
void write_unknown_fields(WireWriter& w, const SpecialFields& fields);
void write_debug(DebugWriter& d, const SpecialFields& fields);

}  // namespace corvane::protocol
