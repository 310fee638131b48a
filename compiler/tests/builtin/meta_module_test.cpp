// The meta functions that no global name reaches (calc-args, calc-name), called directly with
// evaluated arguments.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "builtin/meta/meta_functions.h"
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
#include "value/calculation.h"

namespace tovin {
namespace {

// Calls calc-args and calc-name on calculations built by hand and checks what comes back. The
// fixture owns a one-character source file, a visitor and a context, which all the calls of a test
// share. call() passes positional arguments, returns the inspected value or the error text, and
// keeps the value in last_ for checks that text cannot express. Its px, pct and calc helpers
// assemble the inputs without the parser, so each calculation reaches the function exactly as
// written in the test.
class MetaModuleFunctions : public ::testing::Test {
 protected:
  // Members are initialized in the order they are declared, not the order listed here: the map
  // must exist before the file is added to it, the file before a span can point into it, and the
  // span before the visitor receives it.
  MetaModuleFunctions()
      : file_(map_.add_file("stdin", "a")),
        start_(SourceSpan::empty_at(file_->begin())),
        visitor_(options_, map_, start_, Environment::make()) {}

  // The inspected result (quotes show), or the error message.
  std::string call(BuiltinFn fn, std::vector<SassValue> positional) {
    ArgumentResult arguments;
    arguments.positional = std::move(positional);
    arguments.span = start_;
    Result<SassValue> result = fn(std::move(arguments), context_);
    // The prefix keeps an error from being mistaken for a string value with the same text.
    if (!result.ok()) return "error: " + std::string(result.error().message());
    // Set on success only. After a failed call it still holds the value of an earlier one, so
    // check the returned text before relying on it.
    last_ = result.value();
    Result<std::string> text = inspect_value(result.value(), start_);
    return text.ok() ? text.value() : "uninspectable";
  }

  static CalculationArg px(double v) { return CalculationArg::number(SassNumber(v, Unit(Unit::Tag::Px))); }
  static CalculationArg pct(double v) { return CalculationArg::number(SassNumber(v, Unit(Unit::Tag::Percent))); }
  // Builds the calculation directly, with no simplifying step, so calc(1px) stays a calculation
  // and can be passed to the functions under test.
  static SassValue calc(CalculationName name, std::vector<CalculationArg> args) {
    return SassValue::calculation(SassCalculation(name, std::move(args)));
  }

  // Keep this order: options_, map_ and start_ are passed to visitor_, and context_ is built from
  // visitor_ by its own initializer, so each must be declared before its user.
  CompileOptions options_;
  SourceMap map_;
  SourceFilePtr file_;
  SourceSpan start_;
  Visitor visitor_;
  EvaluatorBuiltinContext context_{visitor_};
  SassValue last_;
};

TEST_F(MetaModuleFunctions, CalcArgsGivesEachArgumentAsAValue) {
  const CalculationArg sum = CalculationArg::operation(px(1), BinaryOp::Plus, pct(2));
  const SassValue inner_min = calc(CalculationName::Min, {px(1), pct(2)});
  // kinds is checked next to the text because inspection alone cannot separate an unquoted string
  // from a number: 1px would read the same as either.
  struct Case {
    SassValue calc;
    std::string expected;
    std::vector<SassValue::Kind> kinds;
  };
  const std::vector<Case> cases = {
      // An operation becomes its CSS text, unquoted; a one-element comma list inspects as "(x,)".
      {calc(CalculationName::Calc, {sum}), "(1px + 2%,)", {SassValue::Kind::String}},
      {calc(CalculationName::Min, {px(1), pct(2)}), "1px, 2%", {SassValue::Kind::Dimension, SassValue::Kind::Dimension}},
      // A nested calculation stays one, also inside an operation's text.
      {calc(CalculationName::Max, {CalculationArg::calculation(inner_min.calculation_ptr()), pct(3)}),
       "min(1px, 2%), 3%",
       {SassValue::Kind::Calculation, SassValue::Kind::Dimension}},
      {calc(CalculationName::Calc,
            {CalculationArg::operation(px(1), BinaryOp::Mul, CalculationArg::calculation(inner_min.calculation_ptr()))}),
       "(1px * min(1px, 2%),)",
       {SassValue::Kind::String}},
      // Strings and interpolations are their text, unquoted.
      {calc(CalculationName::Clamp, {px(1), CalculationArg::string("var(--x)"), CalculationArg::interpolation("a b")}),
       "1px, var(--x), a b",
       {SassValue::Kind::Dimension, SassValue::Kind::String, SassValue::Kind::String}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(call(meta_calc_args, {c.calc}), c.expected);
    // A fatal check, since the list accessors below make sense only for a list. The size check
    // further down is fatal too, because the loop indexes the elements by the expected count.
    ASSERT_TRUE(last_.is_list()) << c.expected;
    EXPECT_EQ(last_.list_separator(), ListSeparator::Comma);
    EXPECT_EQ(last_.list_brackets(), Brackets::None);
    ASSERT_EQ(last_.list_elems().size(), c.kinds.size()) << c.expected;
    for (size_t i = 0; i < c.kinds.size(); ++i) {
      const SassValue& elem = last_.list_elems()[i];
      EXPECT_EQ(elem.kind(), c.kinds[i]) << c.expected << " #" << i;
      if (elem.is_string()) {
        EXPECT_EQ(elem.string_quote(), QuoteKind::None) << c.expected << " #" << i;
      }
    }
  }
}

// call() returns inspected text, so the quotes in the expected strings belong to the value: an
// unquoted calc would come back without them and fail.
TEST_F(MetaModuleFunctions, CalcNameIsAQuotedString) {
  EXPECT_EQ(call(meta_calc_name, {calc(CalculationName::Calc, {px(1)})}), "\"calc\"");
  EXPECT_EQ(call(meta_calc_name, {calc(CalculationName::Min, {px(1), pct(1)})}), "\"min\"");
  EXPECT_EQ(call(meta_calc_name, {calc(CalculationName::Max, {px(1), pct(1)})}), "\"max\"");
  EXPECT_EQ(call(meta_calc_name, {calc(CalculationName::Clamp, {px(1), pct(1), px(2)})}), "\"clamp\"");
}

TEST_F(MetaModuleFunctions, CalcFunctionsRejectOtherValuesAndArities) {
  const SassValue one = calc(CalculationName::Calc, {px(1)});
  // The explicit BuiltinFn conversions give the list one element type. Both functions must give
  // the same messages for a wrong type, a missing argument and an extra one.
  for (BuiltinFn fn : {BuiltinFn(meta_calc_args), BuiltinFn(meta_calc_name)}) {
    EXPECT_EQ(call(fn, {SassValue::number(1, Unit(Unit::Tag::Px))}), "error: $calc: 1px is not a calculation.");
    // The text of a calculation is not enough: a quoted string that spells one is still rejected,
    // and the message shows it with its quotes.
    EXPECT_EQ(call(fn, {SassValue::quoted("calc(1px)")}), "error: $calc: \"calc(1px)\" is not a calculation.");
    EXPECT_EQ(call(fn, {}), "error: Missing argument $calc.");
    EXPECT_EQ(call(fn, {one, one}), "error: Only 1 argument allowed, but 2 were passed.");
  }
}

// Calls the function directly because call() fills only the positional list. The name is given
// without its dollar sign, and both arguments of min(1px, 2%) must come back.
TEST_F(MetaModuleFunctions, CalcArgsTakesItsArgumentByName) {
  ArgumentResult arguments;
  arguments.span = start_;
  arguments.named.emplace(Identifier::from_text("calc"), calc(CalculationName::Min, {px(1), pct(2)}));
  Result<SassValue> result = meta_calc_args(std::move(arguments), context_);
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(result.value().list_elems().size(), 2u);
}

}  // namespace
}  // namespace tovin
