#pragma once
// Argument checks and plain-CSS pass-through shared by the colour built-ins.
#include <string>
#include <string_view>
#include <vector>

#include "error/result.h"
#include "options/style_mode.h"
#include "source/source_span.h"

namespace tovin {

class SassValue;
struct SassNumber;

// A calculation, or an unquoted string of at least 8 bytes starting "var(".
bool is_var_function(const SassValue& value);
// A calculation, or an unquoted string starting calc(, var(, env(, min(, max( or clamp(.
bool is_special_function(const SassValue& value);
// "name(v1, v2, ...)" as an unquoted string, each value written as CSS.
Result<SassValue> plain_css_function(std::string_view name, const std::vector<SassValue>& values, SourceSpan span,
                                     StyleMode style);

// Degrees for an angle, else the bare value whatever its unit.
Result<double> angle_value_degrees(const SassValue& value, std::string_view name, SourceSpan span);
Status assert_percentage_unit(const SassNumber& number, std::string_view name, SourceSpan span);
// A unitless value, or a percentage of `max`; kept within [0, max].
Result<double> percentage_or_unitless(const SassNumber& number, std::string_view name, double max, SourceSpan span);
// min <= value <= max exactly; `unit_text` is shown after both limits.
Status assert_in_range(const SassNumber& number, std::string_view name, std::string_view unit_text, double min,
                       double max, SourceSpan span);
// The same with the number's own unit shown.
Status assert_in_own_range(const SassNumber& number, std::string_view name, double min, double max, SourceSpan span);

}  // namespace tovin
