// The sass:math members that have no global name, called directly: results in inspect form,
// failures by their messages.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "builtin/math/math_functions.h"
#include "error/sass_error.h"
#include "evaluate/argument_result.h"
#include "evaluate/builtin_context.h"
#include "evaluate/environment.h"
#include "evaluate/visitor.h"
#include "options/compile_options.h"
#include "selector/extend/extension_store.h"
#include "serializer/serialize_value.h"
#include "source/source_map.h"
#include "unit/unit.h"
#include "value/argument_result.h"

namespace tovin {
namespace {

using MathFn = Result<SassValue> (*)(ArgumentResult&&, BuiltinContext&);

// Runs one table of direct calls to the math built-ins and compares each outcome with a string. A
// row holds the function pointer and its ready-made arguments, so neither the parser nor name
// lookup takes part. math_test_run builds a new evaluator context for the row, calls the function,
// and turns the value or the error into text. Successes and failures can therefore share one table
// and one comparison.
SassValue math_test_num(double v, const char* unit = "") {
  // An empty unit string gives a unitless number. The test reads the first character, so unit must
  // point at a string and may not be null.
  return SassValue::number(v, *unit ? Unit::from_name(unit) : Unit());
}

// One row. args are passed by position, while call is only a label for the failure output and is
// never parsed, so the two have to be kept in step by hand.
struct MathCase {
  const char* call;
  MathFn fn;
  std::vector<SassValue> args;
  // Borrowed, not owned: rows that use c_str() stay valid only while the string behind it lives,
  // which is why those strings are locals declared before the table.
  const char* expected;  // inspect form, or the error message
};

std::string math_test_run(const MathCase& c) {
  CompileOptions options = CompileOptions::defaults();
  SourceMap map;
  Visitor visitor{options, map, SourceSpan(), Environment::make()};
  EvaluatorBuiltinContext context(visitor);
  ArgumentResult args;
  // The row is const, so its arguments are copied here. The built-in takes its ArgumentResult as
  // an rvalue and may consume it.
  args.positional = c.args;
  Result<SassValue> result = c.fn(std::move(args), context);
  // Only the bare message is returned, without a location, so a row can state it in full. If
  // inspecting a value fails, that message is returned in the same way and shows up as a mismatch.
  if (!result.ok()) return std::string(result.error().message());
  Result<std::string> text = inspect_value(result.value(), SourceSpan());
  return text.ok() ? text.value() : std::string(text.error().message());
}

TEST(MathModule, CallsGiveResultsAndMessages) {
  // The ending shared by all the unit mismatch messages below. Each one wraps its first part in
  // std::string because two C strings cannot be joined with +.
  const char* kMixedUnits = ". Arguments must all have units or all be unitless.";
  const std::string min_unitless = std::string("$min is unitless but $number has unit px") + kMixedUnits;
  const std::string min_number = std::string("$min has unit px but $number is unitless") + kMixedUnits;
  const std::string min_max = std::string("$min has unit px but $max is unitless") + kMixedUnits;
  // atan2 names $y first whichever side lacks the unit, following its parameter order, so the two
  // directions need separate texts.
  const std::string y_unitless = std::string("$y is unitless but $x has unit px") + kMixedUnits;
  const std::string x_unitless = std::string("$y has unit px but $x is unitless") + kMixedUnits;
  // hypot takes any number of arguments and so reports positions, counted from 1, instead of
  // names. In hypot(3px, 4px, 5) the second argument agrees with the first, so the message pairs 1
  // with 3.
  const std::string hypot_first = std::string("Argument 1 is unitless but argument 2 has unit px") + kMixedUnits;
  const std::string hypot_later = std::string("Argument 1 has unit px but argument 3 is unitless") + kMixedUnits;
  const SassValue a = SassValue::unquoted("a");
  // Some results need working out. clamp(1cm, 5mm, 3in) compares 5mm as 0.5cm, below the minimum,
  // and returns 1cm in the minimum's own unit. clamp(5, 2, 3) has its minimum above its maximum,
  // and the minimum wins. acos(0.99999999999999) is about 0.0000081deg when computed exactly, so
  // 0deg shows that a number this close to 1 counts as 1, yet the same distance above 1 still
  // gives NaNdeg. log(5, 0) divides by negative infinity, and the resulting negative zero prints
  // as 0. hypot(3cm, 40mm) converts to the first unit, giving 5cm.
  const MathCase cases[] = {
      {"clamp(1, 2px, 3px)", math_clamp, {math_test_num(1), math_test_num(2, "px"), math_test_num(3, "px")},
       min_unitless.c_str()},
      {"clamp(1px, 2, 3px)", math_clamp, {math_test_num(1, "px"), math_test_num(2), math_test_num(3, "px")},
       min_number.c_str()},
      {"clamp(1px, 2px, 3)", math_clamp, {math_test_num(1, "px"), math_test_num(2, "px"), math_test_num(3)},
       min_max.c_str()},
      {"clamp(1px, 2px, 3s)", math_clamp, {math_test_num(1, "px"), math_test_num(2, "px"), math_test_num(3, "s")},
       "Incompatible units s and px."},
      {"clamp(1, 2, 3px)", math_clamp, {math_test_num(1), math_test_num(2), math_test_num(3, "px")}, "2"},
      {"clamp(5, 2, 3)", math_clamp, {math_test_num(5), math_test_num(2), math_test_num(3)}, "5"},
      {"clamp(1, 5, 3)", math_clamp, {math_test_num(1), math_test_num(5), math_test_num(3)}, "3"},
      {"clamp(1cm, 5mm, 3in)", math_clamp, {math_test_num(1, "cm"), math_test_num(5, "mm"), math_test_num(3, "in")},
       "1cm"},
      {"clamp(1, a, 3)", math_clamp, {math_test_num(1), a, math_test_num(3)}, "$number: a is not a number."},
      {"clamp(1, 2)", math_clamp, {math_test_num(1), math_test_num(2)}, "Missing argument $max."},

      {"sqrt(4)", math_sqrt, {math_test_num(4)}, "2"},
      {"sqrt(-1)", math_sqrt, {math_test_num(-1)}, "NaN"},
      {"sqrt(1px)", math_sqrt, {math_test_num(1, "px")}, "$number: Expected 1px to have no units."},
      {"pow(2, 10)", math_pow, {math_test_num(2), math_test_num(10)}, "1024"},
      {"pow(2, 1px)", math_pow, {math_test_num(2), math_test_num(1, "px")}, "$exponent: Expected 1px to have no units."},

      {"cos(0)", math_cos, {math_test_num(0)}, "1"},
      {"sin(90deg)", math_sin, {math_test_num(90, "deg")}, "1"},
      {"cos(0.5turn)", math_cos, {math_test_num(0.5, "turn")}, "-1"},
      {"tan(50grad)", math_tan, {math_test_num(50, "grad")}, "1"},
      {"cos(1px)", math_cos, {math_test_num(1, "px")},
       "$number: Expected 1px to have an angle unit (deg, grad, rad, turn)."},
      {"sin(a)", math_sin, {a}, "$number: a is not a number."},

      {"acos(1)", math_acos, {math_test_num(1)}, "0deg"},
      {"acos(0.99999999999999)", math_acos, {math_test_num(0.99999999999999)}, "0deg"},
      {"acos(1.00000000000001)", math_acos, {math_test_num(1.00000000000001)}, "NaNdeg"},
      {"acos(0)", math_acos, {math_test_num(0)}, "90deg"},
      {"asin(2)", math_asin, {math_test_num(2)}, "NaNdeg"},
      {"asin(-1)", math_asin, {math_test_num(-1)}, "-90deg"},
      {"atan(1)", math_atan, {math_test_num(1)}, "45deg"},
      {"atan(1deg)", math_atan, {math_test_num(1, "deg")}, "$number: Expected 1deg to have no units."},

      {"atan2(1, -1)", math_atan2, {math_test_num(1), math_test_num(-1)}, "135deg"},
      {"atan2(1in, 2.54cm)", math_atan2, {math_test_num(1, "in"), math_test_num(2.54, "cm")}, "45deg"},
      {"atan2(1, 1px)", math_atan2, {math_test_num(1), math_test_num(1, "px")}, y_unitless.c_str()},
      {"atan2(1px, 1)", math_atan2, {math_test_num(1, "px"), math_test_num(1)}, x_unitless.c_str()},
      {"atan2(1px, 1s)", math_atan2, {math_test_num(1, "px"), math_test_num(1, "s")}, "Incompatible units px and s."},
      {"atan2(a, 1)", math_atan2, {a, math_test_num(1)}, "$y: a is not a number."},

      {"log(0)", math_log, {math_test_num(0)}, "-Infinity"},
      {"log(-1)", math_log, {math_test_num(-1)}, "NaN"},
      {"log(8, 2)", math_log, {math_test_num(8), math_test_num(2)}, "3"},
      {"log(5, 0)", math_log, {math_test_num(5), math_test_num(0)}, "0"},
      {"log(2, 1px)", math_log, {math_test_num(2), math_test_num(1, "px")}, "$base: Expected 1px to have no units."},
      {"log(2, a)", math_log, {math_test_num(2), a}, "$base: a is not a number."},

      {"hypot(3, 4)", math_hypot, {math_test_num(3), math_test_num(4)}, "5"},
      {"hypot(3cm, 40mm)", math_hypot, {math_test_num(3, "cm"), math_test_num(40, "mm")}, "5cm"},
      {"hypot(3, 4px)", math_hypot, {math_test_num(3), math_test_num(4, "px")}, hypot_first.c_str()},
      {"hypot(3px, 4px, 5)", math_hypot, {math_test_num(3, "px"), math_test_num(4, "px"), math_test_num(5)},
       hypot_later.c_str()},
      {"hypot(3px, 4s)", math_hypot, {math_test_num(3, "px"), math_test_num(4, "s")}, "Incompatible units px and s."},
      {"hypot(3, a)", math_hypot, {math_test_num(3), a}, "a is not a number."},
      {"hypot()", math_hypot, {}, "At least one argument must be passed."},

      {"div(1px, 2)", math_div, {math_test_num(1, "px"), math_test_num(2)}, "0.5px"},
      {"div(6px, 2px)", math_div, {math_test_num(6, "px"), math_test_num(2, "px")}, "3"},
  };
  // EXPECT lets the remaining rows run after a mismatch, and the label tells which row failed. The
  // left side is a std::string, so the characters are compared, not the pointers.
  for (const MathCase& c : cases) EXPECT_EQ(math_test_run(c), c.expected) << c.call;
}

}  // namespace
}  // namespace tovin
