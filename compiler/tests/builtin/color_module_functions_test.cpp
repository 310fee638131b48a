// The colour functions that no global name reaches yet (hwb, whiteness, blackness) and the
// global if() as a function value, called directly with evaluated arguments.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "builtin/color/color_constructors.h"
#include "builtin/color/color_getter_functions.h"
#include "builtin/global/global_if.h"
#include "error/sass_error.h"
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

// A test hands evaluated values to call() and compares the returned text, which covers success and
// failure alike, so a built-in runs without a stylesheet being compiled.
class ColorModuleFunctions : public ::testing::Test {
 protected:
  ColorModuleFunctions()
      : file_(map_.add_file("stdin", "a")),
        start_(SourceSpan::empty_at(file_->begin())),
        visitor_(options_, map_, start_, Environment::make()) {}

  ArgumentResult args(std::vector<SassValue> positional) {
    ArgumentResult out;
    out.positional = std::move(positional);
    out.span = start_;
    return out;
  }

  // The CSS text of a result, or its error message.
  std::string call(BuiltinFn fn, std::vector<SassValue> positional) {
    Result<SassValue> result = fn(args(std::move(positional)), context_);
    // The prefix keeps a failure apart from a result that happens to have the same text.
    if (!result.ok()) return "error: " + std::string(result.error().message());
    Result<std::string> text = serialize_value(result.value(), start_, StyleMode::Expanded);
    return text.ok() ? text.value() : "unwritable";
  }

  // Takes the number as written before the sign: pct(60) is 60%, not 0.6.
  static SassValue pct(double v) { return SassValue::number(v, Unit(Unit::Tag::Percent)); }
  static SassValue num(double v) { return SassValue::number(v); }

  // The order of these members matters, because they are initialised in declaration order: file_
  // comes from map_, start_ from file_, visitor_ takes options_, map_ and start_, and context_
  // takes visitor_. Moving one above something it uses would read an object not yet constructed.
  CompileOptions options_;
  SourceMap map_;
  SourceFilePtr file_;
  SourceSpan start_;
  Visitor visitor_;
  EvaluatorBuiltinContext context_{visitor_};
};

TEST_F(ColorModuleFunctions, HwbBuildsFromChannelsAndChecksThem) {
  struct Case {
    std::vector<SassValue> positional;
    std::string expected;
  };
  // Channels come as three or four arguments or as one space-separated list; two arguments fit
  // neither form and are reported against the one-argument form. The percent unit is required even
  // for zero, and 101% is refused rather than clamped.
  std::vector<Case> cases = {
      {{num(0), pct(0), pct(0)}, "red"},
      // Whiteness and blackness over 100% together are scaled to their sum: every channel 128.
      {{num(0), pct(60), pct(60)}, "gray"},
      {{num(120), pct(0), pct(0), num(0.5)}, "rgba(0, 255, 0, 0.5)"},
      {{SassValue::list({num(240), pct(0), pct(0)}, ListSeparator::Space)}, "blue"},
      {{num(0), num(0), pct(0)}, "error: $whiteness: Expected 0 to have unit \"%\"."},
      {{num(0), pct(0), pct(101)}, "error: $blackness: Expected 101% to be within 0% and 100%."},
      {{num(0), pct(0)}, "error: Only 1 argument allowed, but 2 were passed."},
      {{SassValue::unquoted("var(--x)")}, "error: Expected numeric channels, got \"hwb(var(--x))\"."},
  };
  for (Case& c : cases) EXPECT_EQ(call(color_hwb, std::move(c.positional)), c.expected);
}

TEST_F(ColorModuleFunctions, WhitenessAndBlacknessInPercent) {
  SassValue white = SassValue::color(ColorPtr::make(Rgb{255, 255, 255}, 1.0, ColorFormat::infer()));
  SassValue black = SassValue::color(ColorPtr::make(Rgb{0, 0, 0}, 1.0, ColorFormat::infer()));
  // Whiteness follows the smallest channel and blackness the distance of the largest from 255, so
  // white gives 255/255 = 100% and 1 - 255/255 = 0%.
  EXPECT_EQ(call(color_whiteness, {white}), "100%");
  EXPECT_EQ(call(color_blackness, {white}), "0%");
  EXPECT_EQ(call(color_blackness, {black}), "100%");
  EXPECT_EQ(call(color_whiteness, {num(1)}), "error: $color: 1 is not a color.");
}

TEST_F(ColorModuleFunctions, IfPicksTheBranchOfTheCondition) {
  EXPECT_EQ(call(global_if, {SassValue::null(), num(1), num(2)}), "2");
  EXPECT_EQ(call(global_if, {SassValue::false_value(), num(1), num(2)}), "2");
  // Zero counts as true here, unlike in C++, so the first branch is taken.
  EXPECT_EQ(call(global_if, {num(0), num(1), num(2)}), "1");
  EXPECT_EQ(call(global_if, {SassValue::quoted(""), num(1), num(2)}), "1");
  // Only the chosen branch has to be there.
  EXPECT_EQ(call(global_if, {SassValue::true_value(), num(1)}), "1");
  // The condition decides whether the third argument is missed: two arguments are enough when it
  // is true.
  EXPECT_EQ(call(global_if, {SassValue::false_value(), num(1)}), "error: Missing argument $if-false.");
}

}  // namespace
}  // namespace tovin
