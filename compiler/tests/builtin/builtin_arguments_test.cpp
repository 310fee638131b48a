// How built-ins take their arguments: arity, by name or position, the variadic rest, and the
// type assertions with their messages.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "builtin/argument_assert.h"
#include "error/sass_error.h"
#include "unit/unit.h"
#include "value/argument_result.h"
#include "value/fuzzy_float.h"

namespace tovin {
namespace {

// Names pass through Identifier::from_text, and insert_or_assign lets a repeated name overwrite
// the earlier value instead of adding a second entry.
ArgumentResult builtin_args(std::vector<SassValue> positional, std::vector<std::pair<std::string, SassValue>> named) {
  ArgumentResult args;
  args.positional = std::move(positional);
  for (auto& [name, value] : named) args.named.insert_or_assign(Identifier::from_text(name), std::move(value));
  return args;
}

// Turns a result of any value type into text, so one string comparison covers both outcomes and a
// mismatch prints the message that came instead.
template <class R>
std::string builtin_error_of(const R& result) {
  return result.ok() ? "(ok)" : std::string(result.error().message());
}

TEST(BuiltinArguments, MaxArgsCountsPositionalAndNamed) {
  struct Case {
    size_t n;
    size_t positional;
    size_t named;
    const char* message;
  };
  // The noun follows the limit and the verb the number passed: limit 1 with 1 + 1 given reads "1
  // argument" but "2 were", and limit 0 with one given reads "0 arguments" but "1 was".
  const Case cases[] = {
      {1, 1, 1, "Only 1 argument allowed, but 2 were passed."},
      {0, 1, 0, "Only 0 arguments allowed, but 1 was passed."},
      {2, 1, 1, "(ok)"},
  };
  for (const Case& c : cases) {
    ArgumentResult args;
    for (size_t i = 0; i < c.positional; ++i) args.positional.push_back(SassValue::number(1));
    // The name is the same on each round, so a case can ask for at most one named argument; a
    // larger count would still leave a single entry.
    for (size_t i = 0; i < c.named; ++i) args.named.insert_or_assign(Identifier::from_text("x"), SassValue::null());
    EXPECT_EQ(builtin_error_of(args.max_args(c.n)), c.message) << c.n << " " << c.positional << " " << c.named;
  }
}

TEST(BuiltinArguments, NamedWinsOverPositionAndLeavesTheSlotForTheRest) {
  ArgumentResult args = builtin_args({SassValue::number(1), SassValue::number(2)}, {{"if_true", SassValue::number(9)}});
  // Found under the hyphenated name.
  std::optional<SpannedValue> taken = args.get(0, "if-true");
  ASSERT_TRUE(taken);
  EXPECT_TRUE(taken->value.equals(SassValue::number(9)));
  // Position 0 was not taken, so the rest still holds both values.
  Result<std::vector<SpannedValue>> rest = std::move(args).get_variadic();
  ASSERT_TRUE(rest.ok());
  ASSERT_EQ(rest.value().size(), 2u);
}

TEST(BuiltinArguments, PositionTakenTwiceGivesNullAndIsLeftOutOfTheRest) {
  ArgumentResult args = builtin_args({SassValue::number(1), SassValue::number(2)}, {});
  EXPECT_TRUE(args.get_positional(0)->value.equals(SassValue::number(1)));
  // Taking a value leaves null in its slot, so a second read of position 0 finds null, whereas
  // position 5 is past the end and gives no value.
  EXPECT_TRUE(args.get_positional(0)->value.is_null());
  EXPECT_FALSE(args.get_positional(5));
  // Neither position 3 nor the name was passed, so the default comes back.
  EXPECT_TRUE(args.default_arg(3, "weight", SassValue::number(50)).equals(SassValue::number(50)));
  Result<std::vector<SpannedValue>> rest = std::move(args).get_variadic();
  ASSERT_TRUE(rest.ok());
  ASSERT_EQ(rest.value().size(), 1u);
  EXPECT_TRUE(rest.value()[0].value.equals(SassValue::number(2)));
}

// get_err takes its argument by its own path: it must take the same value as get and leave
// the arguments in the same state.
TEST(BuiltinArguments, GetErrTakesWhatGetTakes) {
  struct Case {
    size_t position;
    const char* name;
  };
  // The rows cover a slot taken by position, a name that beats position 0 and is spelled with the
  // other separator, and two absent arguments, one of them at a position past 64.
  const Case cases[] = {{0, "a"}, {1, "b"}, {0, "if_true"}, {3, "c"}, {70, "d"}};
  for (const Case& c : cases) {
    // A lookup changes the arguments it reads from, so each of the two paths starts from its own
    // fresh set.
    auto make = [] {
      return builtin_args({SassValue::number(1), SassValue::number(2)}, {{"if-true", SassValue::number(9)}});
    };
    ArgumentResult by_get = make();
    ArgumentResult by_get_err = make();
    std::optional<SpannedValue> expected = by_get.get(c.position, c.name);
    Result<SpannedValue> taken = by_get_err.get_err(c.position, c.name);
    ASSERT_EQ(taken.ok(), expected.has_value()) << c.position << " " << c.name;
    if (expected) {
      EXPECT_TRUE(taken.value().value.equals(expected->value)) << c.position << " " << c.name;
    }
    std::string state_get;
    std::string state_get_err;
    // The debug text includes the positional values, the named ones and the touched positions, so
    // equal text means both paths emptied and marked the same slots.
    by_get.write_debug(state_get);
    by_get_err.write_debug(state_get_err);
    EXPECT_EQ(state_get_err, state_get) << c.position << " " << c.name;
  }
}

TEST(BuiltinArguments, TakenPositionsAreListedInOrderPastSixtyFour) {
  ArgumentResult args = builtin_args({SassValue::number(1), SassValue::number(2)}, {});
  // Only positions 0 and 1 hold values, yet requests past the end are recorded too. 100 is asked
  // for twice and listed once, and the order of asking does not show in the output.
  for (size_t index : {100, 1, 64, 63, 100, 0, 65}) args.get_positional(index);
  EXPECT_TRUE(args.touched.contains(64));
  EXPECT_FALSE(args.touched.contains(2));
  EXPECT_FALSE(args.touched.contains(99));
  std::string out;
  args.write_debug(out);
  EXPECT_TRUE(out.ends_with(", touched: {0, 1, 63, 64, 65, 100} }")) << out;
}

TEST(BuiltinArguments, MessagesOfMissingUnknownAndNoArguments) {
  ArgumentResult none;
  EXPECT_EQ(builtin_error_of(none.get_err(0, "color")), "Missing argument $color.");
  EXPECT_EQ(builtin_error_of(require_some_argument(none)), "At least one argument must be passed.");
  // A named argument counts as well, even when its value is null.
  EXPECT_TRUE(require_some_argument(builtin_args({}, {{"a", SassValue::null()}})).ok());

  // Only the first unknown name in passing order is reported.
  ArgumentResult unknown = builtin_args({}, {{"second-name", SassValue::null()}, {"first-name", SassValue::null()}});
  EXPECT_EQ(builtin_error_of(std::move(unknown).get_variadic()), "No argument named $second-name.");
}

TEST(BuiltinArguments, TypeAssertionMessages) {
  const SourceSpan span;
  EXPECT_EQ(builtin_error_of(assert_string_argument(SassValue::number(1), "string", span)),
            "$string: 1 is not a string.");
  EXPECT_EQ(builtin_error_of(assert_number_argument(SassValue::quoted("a"), "number", span)),
            "$number: \"a\" is not a number.");
  EXPECT_EQ(builtin_error_of(assert_color_argument(SassValue::null(), "color", span)), "$color: null is not a color.");
  // This form has no parameter name to report, so its message starts with the value itself.
  EXPECT_EQ(builtin_error_of(assert_number_value(SassValue::unquoted("x"), span)), "x is not a number.");
  EXPECT_EQ(builtin_error_of(assert_no_units(SassNumber(10, Unit::from_name("px")), "number", span)),
            "$number: Expected 10px to have no units.");
}

TEST(BuiltinArguments, IntegersWithinTheFuzzyTolerance) {
  const SourceSpan span;
  // This value is off by 1e-12 and accepted; the next is off by 2e-11 and refused, so the
  // tolerance lies between the two.
  EXPECT_EQ(assert_int_argument(SassNumber(2.000000000001), "n", span).value(), 2);
  // Off by more than the tolerance, though the number text rounds to 2.
  EXPECT_EQ(builtin_error_of(assert_int_argument(SassNumber(2.00000000002), "n", span)), "$n: 2 is not an int.");
  EXPECT_EQ(builtin_error_of(assert_int_argument(SassNumber(2.5), "n", span)), "$n: 2.5 is not an int.");
  EXPECT_EQ(fuzzy_as_int(-1.999999999999), -2);
  EXPECT_FALSE(fuzzy_as_int(-2.5));
  // A value beyond the range of int64_t is clamped to its limit, since a plain cast would be
  // undefined behaviour. NaN is near no integer and gives no value.
  EXPECT_EQ(fuzzy_as_int(1e300), std::numeric_limits<int64_t>::max());
  EXPECT_FALSE(fuzzy_as_int(std::nan("")));

  EXPECT_EQ(builtin_error_of(FuzzyFloat::assert_int(1.5, span)), "1.5 is not an int.");
  EXPECT_EQ(builtin_error_of(FuzzyFloat::assert_int(std::numeric_limits<double>::infinity(), span)), "inf is not an int.");
  // 1e-7 is close to zero but far outside the tolerance, and the message writes it in plain
  // decimals, not with an exponent.
  EXPECT_EQ(builtin_error_of(FuzzyFloat::assert_int(1e-7, span)), "0.0000001 is not an int.");
}

TEST(BuiltinArguments, DebugTextListsTheFieldsInOrder) {
  ArgumentResult args = builtin_args({SassValue::null(), SassValue::true_value()}, {{"a", SassValue::false_value()}});
  // Taking position 1 replaces its true value with null, which is why the text below shows two
  // Nulls and lists 1 as touched.
  args.get_positional(1);
  std::string out;
  args.write_debug(out);
  EXPECT_TRUE(out.starts_with("ArgumentResult { positional: [Null, Null], named: {")) << out;
  // The span's own text is left out of the comparison: this check stops at its label and the next
  // resumes at the touched list.
  EXPECT_NE(out.find("False}, separator: Undecided, span: "), std::string::npos) << out;
  EXPECT_TRUE(out.ends_with(", touched: {1} }")) << out;
}

}  // namespace
}  // namespace tovin
