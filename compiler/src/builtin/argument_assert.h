#pragma once
// Type checks of built-in arguments with their error messages, and angles in radians.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "error/result.h"
#include "source/source_span.h"
#include "value/color.h"
#include "value/number.h"
#include "value/sass_value.h"
#include "value/value_enums.h"

namespace tovin {

class Unit;

// `name` is the parameter's name without "$"; each message starts "$<name>: " and points at
// `span`, the argument list's.

struct StringArgument {
  std::string text;
  QuoteKind quote;
};

// "$<name>: <inspected> is not a string."
Result<StringArgument> assert_string_argument(const SassValue& value, std::string_view name, SourceSpan span);
// "$<name>: <inspected> is not a number."
Result<SassNumber> assert_number_argument(const SassValue& value, std::string_view name, SourceSpan span);
// "$<name>: <inspected> is not a color."
Result<ColorPtr> assert_color_argument(const SassValue& value, std::string_view name, SourceSpan span);
// "<inspected> is not a number."
Result<SassNumber> assert_number_value(const SassValue& value, SourceSpan span);
// "$<name>: Expected <number> to have no units."
Status assert_no_units(const SassNumber& number, std::string_view name, SourceSpan span);
// "$<name>: <number> is not an int."
Result<int64_t> assert_int_argument(const SassNumber& number, std::string_view name, SourceSpan span);

// `x` in radians; `unit` must be none or convert to rad (the caller checks).
double angle_to_radians(const Unit& unit, double x);

}  // namespace tovin
