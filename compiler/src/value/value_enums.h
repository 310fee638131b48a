#pragma once
// The small enumerations of values (separators, brackets, quotes, calculation names) and their names.
#include <cstdint>
#include <string>
#include <string_view>

namespace tovin {

enum class ListSeparator : uint8_t { Space = 0, Comma = 1, Slash = 2, Undecided = 3 };
enum class Brackets : uint8_t { None = 0, Bracketed = 1 };
enum class QuoteKind : uint8_t { Quoted = 0, None = 1 };
enum class CalculationName : uint8_t { Calc = 0, Min = 1, Max = 2, Clamp = 3 };

// Variant names, the debug form of each enumeration.
std::string_view list_separator_name(ListSeparator sep);
std::string_view brackets_name(Brackets brackets);
std::string_view quote_kind_name(QuoteKind quote);
std::string_view calculation_name_debug(CalculationName name);
// "calc", "min", "max", "clamp".
std::string_view calculation_name_text(CalculationName name);

}  // namespace tovin
