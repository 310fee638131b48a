/*
 * Checks the operators on already evaluated values: what each pair of kinds gives, which pairs are
 * errors, and how the message reads. Most tests are tables of operand, operator, operand and
 * expected text. Each row is run through apply_binary_op, and describe turns the outcome into a
 * short string, so that values, string quotes and errors can be compared alike. Tests that look at
 * a number's slash pair use css instead, since the pair shows in the serialized text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "error/sass_error.h"
#include "evaluate/bin_op.h"
#include "evaluate/number_arithmetic.h"
#include "serializer/serialize_value.h"
#include "value/calculation.h"
#include "value/function.h"
#include "value/sass_map.h"
#include "value/sass_value.h"

namespace tovin {
namespace bin_op_test {

constexpr auto kExpanded = StyleMode::Expanded;
constexpr auto kCompressed = StyleMode::Compressed;
// Passed as the place of each operation. It differs from the default span given to the helpers'
// own serializer calls, so describe can tell whether an error was put at the operation.
const SourceSpan kSpan(11, 23);

// An empty unit name means a number without a unit, which the operators treat differently from one
// with a unit: 1 + 1px is 2px, but 1s + 1px would not convert.
SassValue num(double v, std::string_view unit = "") {
  return SassValue::number(v, unit.empty() ? Unit() : Unit::from_name_view(unit));
}
SassValue q(std::string s) { return SassValue::quoted(std::move(s)); }
SassValue u(std::string s) { return SassValue::unquoted(std::move(s)); }
SassValue space(std::vector<SassValue> e) { return SassValue::list(std::move(e), ListSeparator::Space); }
SassValue comma(std::vector<SassValue> e) { return SassValue::list(std::move(e), ListSeparator::Comma); }
// Has neither elements nor a settled separator. It prints as () in messages and has no CSS form,
// so joining it to a text is an error.
SassValue empty_list() { return SassValue::list({}, ListSeparator::Undecided); }
SassValue yes() { return SassValue::true_value(); }
SassValue no() { return SassValue::false_value(); }
SassValue null() { return SassValue::null(); }
SassValue red() { return SassValue::color(Color({255, 0, 0}, 1)); }
// The map (a: b), used where an operand must fail to become CSS text.
SassValue map_ab() {
  SassMap m;
  m.insert(u("a"), SourceSpan(), u("b"));
  return SassValue::map(std::move(m));
}
SassValue plain_fn() { return SassValue::function(SassFunction::plain(Identifier::from_text("f"))); }
// calc(1px + 1%)
SassValue calc_sum() {
  auto sum = CalculationArg::operation(CalculationArg::number(SassNumber(1, Unit::Tag::Px)), BinaryOp::Plus,
                                       CalculationArg::number(SassNumber(1, Unit::Tag::Percent)));
  return SassValue::calculation(SassCalculation(CalculationName::Calc, {sum}));
}
SassValue nan() { return num(std::numeric_limits<double>::quiet_NaN()); }
// A number that remembers how it was written: slashed(10, 2, "px") has the value 5 but serializes
// as 10px/2px. The unit goes on both sides and so cancels in the value.
SassValue slashed(double numer, double denom, std::string_view unit = "") {
  SassNumber n = num(numer, unit).as_number();
  SassNumber d = num(denom, unit).as_number();
  return SassValue(n.divide(d).with_slash(n, d));
}

// A result as a test reads it: strings as q:text or u:text (text without quotes), every other
// value as inspected; an error as its message, after checking that it sits at the operation.
std::string describe(const SassValue& v) {
  // The prefix keeps q:a and u:a apart, which a comparison of the values would not do, because
  // equality ignores quotes.
  if (v.is_string()) return (v.string_quote() == QuoteKind::Quoted ? "q:" : "u:") + v.string_text();
  // Inspecting also works for values without a CSS form, such as 6px*px, so the tables can show
  // those results.
  auto text = inspect_value(v, SourceSpan());
  return text.ok() ? text.value() : "<no inspect text>";
}
std::string describe(Result<SassValue> r) {
  if (r.ok()) return describe(r.value());
  const SassError& e = r.error();
  // A right message at a wrong place gets a different prefix and so fails the row. This way each
  // expected "error: " also checks the span.
  if (!e.span() || *e.span() != kSpan) return "<error away from the operation> " + std::string(e.message());
  return "error: " + std::string(e.message());
}
// The text as it would stand in the stylesheet. A slash pair is visible here, and a value that
// cannot be written gives a fixed marker instead of ending the test.
std::string css(const SassValue& v) {
  auto r = serialize_value(v, SourceSpan(), kExpanded);
  return r.ok() ? r.value() : "<no css>";
}

// One row of a table. The expected string is in the notation of describe, not in plain CSS.
struct BinaryCase {
  SassValue lhs;
  BinaryOp op;
  SassValue rhs;
  std::string expected;
};

// Runs each row with slash pairs not allowed, so a division of two numbers gives its quotient.
// EXPECT lets the later rows run after a failure, and the streamed operands tell which row it was.
void expect_binary(const std::vector<BinaryCase>& cases, StyleMode style = kExpanded) {
  for (const auto& c : cases) {
    EXPECT_EQ(describe(apply_binary_op(c.lhs, c.op, c.rhs, false, style, kSpan)), c.expected)
        << describe(c.lhs) << " " << binary_op_symbol(c.op) << " " << describe(c.rhs);
  }
}

constexpr auto kPlus = BinaryOp::Plus;
constexpr auto kMinus = BinaryOp::Minus;
constexpr auto kMul = BinaryOp::Mul;
constexpr auto kDiv = BinaryOp::Div;
constexpr auto kRem = BinaryOp::Rem;

// Compatible units are converted before comparing, so 1in equals 96px, but a number without a unit
// differs from one with a unit. Lists with the same elements differ by separator, and a difference
// of 1e-12 between numbers still counts as equal.
TEST(BinOp, EqualityAndSingleEquals) {
  expect_binary({
      {num(1, "in"), BinaryOp::Equal, num(96, "px"), "true"},
      {num(1), BinaryOp::Equal, num(1, "px"), "false"},
      {q("a"), BinaryOp::Equal, u("a"), "true"},
      {space({num(1), num(2)}), BinaryOp::Equal, comma({num(1), num(2)}), "false"},
      {red(), BinaryOp::Equal, red(), "true"},
      {num(1), BinaryOp::NotEqual, num(1.000000000001), "false"},
      {num(1), BinaryOp::NotEqual, q("1"), "true"},
      // `=` joins the CSS texts, quotes included.
      {u("opacity"), BinaryOp::SingleEq, num(50), "u:opacity=50"},
      {q("a"), BinaryOp::SingleEq, null(), "u:\"a\"="},
      {u("a"), BinaryOp::SingleEq, map_ab(), "error: (a: b) isn't a valid CSS value."},
  });
}

// Unlike equality, ordering lets a unitless number meet one with a unit, and compares the bare
// values: 1 < 2px holds. Compatible units are converted, so 1in is greater than 95px.
TEST(BinOp, Comparisons) {
  expect_binary({
      {num(1, "px"), BinaryOp::LessThan, num(2, "px"), "true"},
      {num(1), BinaryOp::LessThan, num(2, "px"), "true"},
      {num(2, "px"), BinaryOp::LessThan, num(1), "false"},
      {num(1, "in"), BinaryOp::GreaterThan, num(95, "px"), "true"},
      {num(1, "in"), BinaryOp::GreaterThanEqual, num(96, "px"), "true"},
      {num(1, "px"), BinaryOp::LessThanEqual, num(1, "px"), "true"},
      {num(2), BinaryOp::GreaterThanEqual, num(3), "false"},
      // Ordering is exact although equality is fuzzy.
      {num(1 + 1e-12), BinaryOp::GreaterThan, num(1), "true"},
      {num(1, "px"), BinaryOp::LessThan, q("a"), "error: Undefined operation \"1px < \"a\"\"."},
      {u("a"), BinaryOp::GreaterThanEqual, num(1), "error: Undefined operation \"a >= 1\"."},
      // The right unit comes first.
      {num(1, "px"), BinaryOp::LessThan, num(1, "s"), "error: Incompatible units s and px."},
      {num(1, "em"), BinaryOp::LessThan, num(1, "rem"), "error: Incompatible units rem and em."},
  });
}

// NaN is tried on the left, on the right and on both sides, since a comparison built by negating
// its opposite would give true for one of them.
TEST(BinOp, NanIsUnorderedAndEveryComparisonIsFalse) {
  for (BinaryOp op : {BinaryOp::GreaterThan, BinaryOp::GreaterThanEqual, BinaryOp::LessThan, BinaryOp::LessThanEqual}) {
    EXPECT_EQ(describe(compare_values(nan(), num(1), kSpan, op)), "false") << binary_op_symbol(op);
    EXPECT_EQ(describe(compare_values(num(1), nan(), kSpan, op)), "false") << binary_op_symbol(op);
    EXPECT_EQ(describe(compare_values(nan(), nan(), kSpan, op)), "false") << binary_op_symbol(op);
  }
  // compare_numbers reports the order itself, so Unordered can be told from Equal; compare_values
  // turns both into a boolean that may be the same.
  auto order = compare_numbers(num(1, "px"), nan(), kSpan, BinaryOp::LessThan);
  ASSERT_TRUE(order.ok());
  EXPECT_EQ(order.value(), NumberOrdering::Unordered);
  auto equal = compare_numbers(num(1, "in"), num(96, "px"), kSpan, BinaryOp::LessThan);
  ASSERT_TRUE(equal.ok());
  EXPECT_EQ(equal.value(), NumberOrdering::Equal);
  // The operator only names the operation in the message.
  EXPECT_EQ(describe(compare_values(num(1), null(), kSpan, BinaryOp::LessThanEqual)),
            "error: Undefined operation \"1 <= null\".");
  // Not an ordering operator: an error, never a crash.
  EXPECT_TRUE(describe(compare_values(num(1), num(2), kSpan, BinaryOp::Plus)).starts_with("error: "));
}

// The result takes the left unit, or the right one if the left has none. So 1px + 1in is 97px,
// while 1in + 1px is 1 + 1/96, or 1.0104166667in. A difference of zero still keeps its unit, as in
// 1 - 1px.
TEST(BinOp, AdditionOfNumbers) {
  expect_binary({
      {num(1, "px"), kPlus, num(1, "in"), "97px"},
      {num(1, "in"), kPlus, num(1, "px"), "1.0104166667in"},
      {num(1), kPlus, num(1, "px"), "2px"},
      {num(1, "px"), kPlus, num(1), "2px"},
      {num(1, "px"), kPlus, num(1, "s"), "error: Incompatible units s and px."},
      {num(1, "px"), kMinus, num(1, "s"), "error: Incompatible units s and px."},
      {num(3, "px"), kMinus, num(1, "px"), "2px"},
      {num(1), kMinus, num(1, "px"), "0px"},
      {num(1, "in"), kMinus, num(48, "px"), "0.5in"},
  });
}

// Where an operand has no number meaning, addition joins texts. The rows fix whose quotes the
// result gets: 1 + "b" is quoted because the string is, but null + "a" is an unquoted string whose
// text contains the quote marks. A value without a CSS form fails with its own message, while a
// pair that has no meaning names the whole operation.
TEST(BinOp, AdditionByKind) {
  expect_binary({
      // A number on the left.
      {num(1, "px"), kPlus, null(), "u:1px"},
      {num(1), kPlus, q("b"), "q:1b"},
      {num(1), kPlus, u("b"), "u:1b"},
      {num(1), kPlus, yes(), "u:1true"},
      {num(1), kPlus, space({u("a"), u("b")}), "u:1a b"},
      {num(1), kPlus, empty_list(), "error: () isn't a valid CSS value."},
      {num(1), kPlus, map_ab(), "error: (a: b) isn't a valid CSS value."},
      {num(1), kPlus, plain_fn(), "error: get-function(\"f\") isn't a valid CSS value."},
      {num(1), kPlus, red(), "error: Undefined operation \"1 + red\"."},
      {num(1, "px"), kPlus, calc_sum(), "error: Undefined operation \"1px + calc(1px + 1%)\"."},
      // Null.
      {null(), kPlus, null(), "null"},
      {null(), kPlus, u("a"), "u:a"},
      {null(), kPlus, q("a"), "u:\"a\""},
      {null(), kPlus, num(1), "u:1"},
      // css() is the serializer's text: line feeds of unquoted text fold, slash forms stay.
      {null(), kPlus, u("a\n  b"), "u:a b"},
      {u("a"), kPlus, slashed(10, 2, "px"), "u:a10px/2px"},
      // Strings keep the left quotes.
      {q("a"), kPlus, num(1), "q:a1"},
      {u("a"), kPlus, q("b"), "u:ab"},
      {q("a"), kPlus, u("b"), "q:ab"},
      {q("a"), kPlus, null(), "q:a"},
      {u("a"), kPlus, space({num(1), num(2)}), "u:a1 2"},
      {q("a"), kPlus, red(), "q:ared"},
      {u("a"), kPlus, map_ab(), "error: (a: b) isn't a valid CSS value."},
      // Booleans and lists: the right string's quotes.
      {yes(), kPlus, q("x"), "q:truex"},
      {space({num(1), num(2)}), kPlus, num(3), "u:1 23"},
      {no(), kPlus, null(), "u:false"},
      {empty_list(), kPlus, num(1), "error: () isn't a valid CSS value."},
      // Colours join only with null, lists and strings.
      {red(), kPlus, q("a"), "u:red\"a\""},
      {red(), kPlus, null(), "u:red"},
      {red(), kPlus, space({num(1), num(2)}), "u:red1 2"},
      {red(), kPlus, num(1), "error: Undefined operation \"red + 1\"."},
      {red(), kPlus, red(), "error: Undefined operation \"red + red\"."},
      {red(), kPlus, yes(), "error: Undefined operation \"red + true\"."},
      // Calculations only with strings.
      {calc_sum(), kPlus, q("a"), "q:calc(1px + 1%)a"},
      {calc_sum(), kPlus, num(1), "error: Undefined operation \"calc(1px + 1%) + 1\"."},
      {map_ab(), kPlus, q("a"), "error: (a: b) isn't a valid CSS value."},
      {plain_fn(), kPlus, num(1), "error: get-function(\"f\") isn't a valid CSS value."},
  });
}

// Unlike addition, subtraction of non-numbers gives an unquoted string, and quoted operands keep
// their marks inside it: "a" - b is the text "a"-b. Null adds no text but the hyphen stays, so
// null - null is a lone hyphen. Calculations are refused here even beside a string, which addition
// accepts.
TEST(BinOp, SubtractionByKind) {
  expect_binary({
      {num(1, "px"), kMinus, null(), "u:1px-"},
      {num(1), kMinus, q("x"), "u:1-\"x\""},
      {num(1), kMinus, u("a"), "u:1-a"},
      {num(1), kMinus, yes(), "u:1-true"},
      {num(1), kMinus, map_ab(), "error: (a: b) isn't a valid CSS value."},
      {num(1), kMinus, red(), "error: Undefined operation \"1 - red\"."},
      {num(1), kMinus, calc_sum(), "error: Undefined operation \"1 - calc(1px + 1%)\"."},
      {null(), kMinus, num(1), "u:-1"},
      {null(), kMinus, null(), "u:-"},
      {red(), kMinus, num(1), "error: Undefined operation \"red - 1\"."},
      {red(), kMinus, red(), "error: Undefined operation \"red - red\"."},
      {red(), kMinus, u("a"), "u:red-a"},
      {red(), kMinus, null(), "u:red-"},
      {u("a"), kMinus, num(1), "u:a-1"},
      {q("a"), kMinus, u("b"), "u:\"a\"-b"},
      {calc_sum(), kMinus, u("a"), "error: Undefined operation \"calc(1px + 1%) - a\"."},
      {space({num(1), num(2)}), kMinus, q("x"), "u:1 2-\"x\""},
      // The right string is written with bare quote marks, not as CSS text.
      {space({num(1), num(2)}), kMinus, q("a\"b"), "u:1 2-\"a\"b\""},
      {space({num(1), num(2)}), kMinus, null(), "u:1 2-"},
      {yes(), kMinus, num(1), "u:true-1"},
      {map_ab(), kMinus, num(1), "error: (a: b) isn't a valid CSS value."},
      {plain_fn(), kMinus, null(), "error: get-function(\"f\") isn't a valid CSS value."},
  });
}

// The same 0.5 is written as .5 in a joined string and as 0.5 in an error message.
TEST(BinOp, NumberTextsFollowTheOutputStyle) {
  // num() drops the leading zero when compressed; xnum() in messages never does.
  expect_binary(
      {
          {num(0.5, "px"), kPlus, q("a"), "q:.5pxa"},
          {num(0.5), kPlus, null(), "u:.5"},
          {num(0.5), kMinus, u("a"), "u:.5-a"},
          {u("a"), kPlus, num(0.5), "u:a.5"},
          {num(0.5), kPlus, red(), "error: Undefined operation \"0.5 + red\"."},
          {num(0.5), kMul, red(), "error: Undefined operation \"0.5 * red\"."},
      },
      kCompressed);
  // A complex unit has text here though no CSS form.
  SassValue area = SassValue(num(2, "px").as_number().multiply(num(3, "px").as_number()));
  // On the left of a plus the number is written without asking whether it is valid CSS; on the
  // right, in the next check, it has to be, and the same value fails.
  EXPECT_EQ(describe(add_values(area, q("x"), kExpanded, kSpan)), "q:6px*pxx");
  EXPECT_EQ(describe(add_values(u("x"), area, kExpanded, kSpan)), "error: 6px*px isn't a valid CSS value.");
}

// Units multiply and cancel with the values: 10px / 2px is a bare 5, and 1in / 48px is 2 after
// conversion. Other operands of a division are joined with a slash, whereas * and % refuse them.
// The remainder is in the left unit if there is one: 1in % 5px is 96 % 5 = 1px, written as 1/96in.
// For -5 % 3 the plain remainder -2 has the wrong sign, so the divisor is added and gives 1.
TEST(BinOp, MultiplicationDivisionAndModulo) {
  expect_binary({
      {num(2, "px"), kMul, num(3), "6px"},
      {num(2), kMul, num(3, "px"), "6px"},
      {num(2, "px"), kMul, num(3, "px"), "6px*px"},
      // Convertible units cancel: 96px * 1in^-1 is 1.
      {num(96, "px"), kMul, SassValue(num(1).as_number().divide(num(1, "in").as_number())), "1"},
      {num(2, "px"), kMul, u("a"), "error: Undefined operation \"2px * a\"."},
      {u("a"), kMul, num(2), "error: Undefined operation \"a * 2\"."},
      {red(), kMul, num(2), "error: Undefined operation \"red * 2\"."},
      {num(10, "px"), kDiv, num(2), "5px"},
      {num(10, "px"), kDiv, num(2, "px"), "5"},
      {num(1, "in"), kDiv, num(48, "px"), "2"},
      {num(1), kDiv, num(2, "px"), "0.5px^-1"},
      {num(1), kDiv, num(0), "Infinity"},
      {num(0), kDiv, num(0), "NaN"},
      {u("a"), kDiv, u("b"), "u:a/b"},
      {num(2), kDiv, red(), "u:2/red"},
      {q("a"), kDiv, null(), "u:\"a\"/"},
      {red(), kDiv, num(2), "error: Undefined operation \"red / 2\"."},
      {red(), kDiv, red(), "error: Undefined operation \"red / red\"."},
      {red(), kDiv, u("a"), "u:red/a"},
      {u("a"), kDiv, map_ab(), "error: (a: b) isn't a valid CSS value."},
      // The remainder takes the sign of the divisor.
      {num(5), kRem, num(3), "2"},
      {num(-5), kRem, num(3), "1"},
      {num(5), kRem, num(-3), "-1"},
      {num(-5), kRem, num(-3), "-2"},
      {num(6), kRem, num(-3), "0"},
      {num(5.5), kRem, num(2), "1.5"},
      {num(5), kRem, num(0), "NaN"},
      {num(1), kRem, num(0, "px"), "NaNpx"},
      {num(5, "px"), kRem, num(3), "2px"},
      {num(5), kRem, num(3, "px"), "2px"},
      {num(1, "in"), kRem, num(5, "px"), "0.0104166667in"},
      // The left unit comes first, unlike + - and the comparisons.
      {num(1, "px"), kRem, num(1, "s"), "error: Incompatible units px and s."},
      {u("a"), kRem, num(1), "error: Undefined operation \"a % 1\"."},
      {red(), kRem, num(2), "error: Undefined operation \"red % 2\"."},
  });
}

// Calls the arithmetic directly, for results that printed text would not show clearly, such as the
// sign of zero. A divisor of negative zero gives NaN just as zero does.
TEST(BinOp, SassModuloEdges) {
  EXPECT_TRUE(std::isnan(sass_modulo(1, -0.0)));
  EXPECT_TRUE(std::isnan(sass_modulo(1, std::numeric_limits<double>::quiet_NaN())));
  // A zero remainder of a negative divisor is +0, not -0.
  EXPECT_FALSE(std::signbit(sass_modulo(-6, -3)));
  // The signs differ in both checks, so the divisor is added to the remainder: -1 + 4 is 3, and 1
  // - 4 is -3.
  EXPECT_EQ(sass_modulo(-1, 4), 3);
  EXPECT_EQ(sass_modulo(1, -4), -3);
}

// The fourth argument of apply_binary_op says whether the quotient may remember its operands. It
// affects only how the number is written, since the value is 5 either way.
TEST(BinOp, SlashPairIsKeptOnlyWhereAllowed) {
  auto kept = apply_binary_op(num(10, "px"), kDiv, num(2, "px"), true, kExpanded, kSpan);
  ASSERT_TRUE(kept.ok());
  ASSERT_TRUE(kept.value().is_number());
  EXPECT_EQ(kept.value().as_number().value(), 5);
  EXPECT_EQ(css(kept.value()), "10px/2px");

  auto dropped = apply_binary_op(num(10, "px"), kDiv, num(2, "px"), false, kExpanded, kSpan);
  ASSERT_TRUE(dropped.ok());
  EXPECT_FALSE(dropped.value().as_number().as_slash);
  EXPECT_EQ(css(dropped.value()), "5");

  // Arithmetic on a slash number uses its value and drops the pair.
  auto sum = apply_binary_op(kept.value(), kPlus, num(0), false, kExpanded, kSpan);
  ASSERT_TRUE(sum.ok());
  EXPECT_FALSE(sum.value().as_number().as_slash);
  EXPECT_EQ(css(sum.value()), "5");

  // The operands keep their own pairs: 1/2/3 prints as written.
  auto chain = apply_binary_op(slashed(1, 2), kDiv, num(3), true, kExpanded, kSpan);
  ASSERT_TRUE(chain.ok());
  EXPECT_EQ(css(chain.value()), "1/2/3");

  // Not two numbers: the division rules alone.
  EXPECT_EQ(describe(apply_binary_op(u("a"), kDiv, num(2), true, kExpanded, kSpan)), "u:a/2");
  // divide_values never builds a pair.
  auto plain = divide_values(num(10, "px"), num(2, "px"), kExpanded, kSpan);
  ASSERT_TRUE(plain.ok());
  EXPECT_FALSE(plain.value().as_number().as_slash);
}

// The result is one of the operands, not a boolean made from them: 1 and 2 gives 2. Only false and
// null count as false in these rows, so 0 and the empty string are returned by an or without
// looking further.
TEST(BinOp, LogicalOperatorsOnEvaluatedOperands) {
  expect_binary({
      {no(), BinaryOp::And, num(1), "false"},
      {null(), BinaryOp::And, num(1), "null"},
      {num(1), BinaryOp::And, num(2), "2"},
      {num(0), BinaryOp::Or, num(1), "0"},
      {null(), BinaryOp::Or, num(1), "1"},
      {q(""), BinaryOp::Or, num(1), "q:"},
  });
}

// On a number, plus and minus compute; on most other operands they write the sign before the text.
// The slash has no number meaning, so even 1px becomes the string /1px, and it accepts a
// calculation, which plus and minus refuse. Not is true just for false and null, so zero, an empty
// string and an empty list give false.
TEST(BinOp, UnaryOperators) {
  struct Case {
    UnaryOp op;
    SassValue operand;
    std::string expected;
  };
  const Case cases[] = {
      {UnaryOp::Plus, num(1, "px"), "1px"},
      {UnaryOp::Plus, u("a"), "u:+a"},
      {UnaryOp::Plus, q("a"), "u:+\"a\""},
      {UnaryOp::Plus, calc_sum(), "error: Undefined operation \"+calc(1px + 1%)\"."},
      {UnaryOp::Plus, map_ab(), "error: (a: b) isn't a valid CSS value."},
      {UnaryOp::Neg, num(1, "px"), "-1px"},
      {UnaryOp::Neg, num(-2), "2"},
      {UnaryOp::Neg, u("a"), "u:-a"},
      {UnaryOp::Neg, null(), "u:-"},
      {UnaryOp::Neg, calc_sum(), "error: Undefined operation \"-calc(1px + 1%)\"."},
      {UnaryOp::Div, u("a"), "u:/a"},
      {UnaryOp::Div, num(1, "px"), "u:/1px"},
      {UnaryOp::Div, calc_sum(), "u:/calc(1px + 1%)"},
      {UnaryOp::Not, no(), "true"},
      {UnaryOp::Not, null(), "true"},
      {UnaryOp::Not, num(0), "false"},
      {UnaryOp::Not, q(""), "false"},
      {UnaryOp::Not, empty_list(), "false"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(describe(apply_unary_op(c.op, c.operand, kExpanded, kSpan)), c.expected)
        << unary_op_name(c.op) << " " << describe(c.operand);
  }
  // Negation gives a number, which describe inspects with its leading zero whatever the style. The
  // slash below builds a string at once, so the compressed form is already in its text.
  EXPECT_EQ(describe(apply_unary_op(UnaryOp::Neg, num(0.5), kCompressed, kSpan)), "-0.5");
  EXPECT_EQ(describe(apply_unary_op(UnaryOp::Div, num(0.5), kCompressed, kSpan)), "u:/.5");
}

// The operand is worth 5 but is written as 10px/2px, so the serialized text tells which of the two
// an operator worked on.
TEST(BinOp, UnaryOperatorsOnSlashNumbers) {
  // Plus keeps the number as written; minus computes a new one, which prints with its sign.
  auto plus = apply_unary_op(UnaryOp::Plus, slashed(10, 2, "px"), kExpanded, kSpan);
  ASSERT_TRUE(plus.ok());
  EXPECT_EQ(css(plus.value()), "10px/2px");
  auto minus = apply_unary_op(UnaryOp::Neg, slashed(10, 2, "px"), kExpanded, kSpan);
  ASSERT_TRUE(minus.ok());
  EXPECT_EQ(css(minus.value()), "-5");
}

}  // namespace bin_op_test
}  // namespace tovin
