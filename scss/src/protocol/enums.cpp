/*
 * Prints an enumeration field by looking its number up in a table of names, one row for each
 * EnumKind.
 */
#include "protocol/enums.h"

#include <string_view>
#include <vector>

#include "protocol/debug_writer.h"

namespace corvane::protocol {

namespace {

// The names of each enumeration's values, in EnumKind order.
const std::vector<std::string_view> kEnumNames[] = {
    {},
    {"EXPANDED", "COMPRESSED"},
    {"SCSS", "INDENTED", "CSS"},
    {"COMMA", "SPACE", "SLASH", "UNDECIDED"},
    {"TRUE", "FALSE", "NULL"},
    {"PLUS", "MINUS", "TIMES", "DIVIDE"},
};
// Stops the build when a row is missing or extra; the order of the rows is not checked.
static_assert(std::size(kEnumNames) == static_cast<size_t>(EnumKind::CalculationOperator) + 1);

}  // namespace

void write_debug_enum(DebugWriter& d, EnumKind kind, int32_t value) {
  const std::vector<std::string_view>& names = kEnumNames[static_cast<size_t>(kind)];
  // Testing the sign first keeps a negative number from becoming a huge index. For ListSeparator,
  // 3 prints UNDECIDED and 4 prints 4.
  if (value >= 0 && static_cast<size_t>(value) < names.size()) {
    d.raw(names[static_cast<size_t>(value)]);
  } else {
    d.sint(value);
  }
}

}  // namespace corvane::protocol
