#include "protocol/enums.h"

#include <iterator>

#include "protocol/debug_writer.h"

namespace corvane::protocol {

namespace {

const char* const kOutputStyle[] = {"EXPANDED", "COMPRESSED"};
const char* const kSyntax[] = {"SCSS", "INDENTED", "CSS"};
const char* const kListSeparator[] = {"COMMA", "SPACE", "SLASH", "UNDECIDED"};
const char* const kSingleton[] = {"TRUE", "FALSE", "NULL"};
const char* const kCalculationOperator[] = {"PLUS", "MINUS", "TIMES", "DIVIDE"};

template <size_t N>
const char* name_in(const char* const (&names)[N], int32_t value) {
  return value >= 0 && static_cast<size_t>(value) < N ? names[value] : nullptr;
}

}  // namespace

void write_debug_enum(DebugWriter& d, EnumKind kind, int32_t value) {
  const char* name = nullptr;
  switch (kind) {
    case EnumKind::None: break;
    case EnumKind::OutputStyle: name = name_in(kOutputStyle, value); break;
    case EnumKind::Syntax: name = name_in(kSyntax, value); break;
    case EnumKind::ListSeparator: name = name_in(kListSeparator, value); break;
    case EnumKind::Singleton: name = name_in(kSingleton, value); break;
    case EnumKind::CalculationOperator: name = name_in(kCalculationOperator, value); break;
  }
  if (name) {
    d.raw(name);
  } else {
    d.sint(value);
  }
}

}  // namespace corvane::protocol
