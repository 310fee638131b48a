/*
 * Checks the text of each kind of Sass value in expanded, compressed and inspect form. Short
 * builder functions make the values, and the helpers css, inspect and css_error turn them into
 * text or an error message. Most tests walk a table that pairs a value with its expected texts.
 * CSS output leaves out blank elements and fails on values such as maps and function references,
 * while inspect output shows them as Sass source would. The last tests use a Serializer directly,
 * for its buffer and its state after an error, and then values nested far deeper than recursion
 * could be counted on to handle.
 */
#include <gtest/gtest.h>

#include <limits>

#include "error/sass_error.h"
#include "serializer/serialize_value.h"
#include "serializer/serializer.h"
#include "value/arg_list.h"
#include "value/calculation.h"
#include "value/function.h"
#include "value/sass_map.h"
#include "value/sass_value.h"

namespace tovin::value_serializer_test {
namespace {

constexpr auto kExpanded = StyleMode::Expanded;
constexpr auto kCompressed = StyleMode::Compressed;

// An empty unit name gives a number without a unit, not a unit whose name is empty.
SassValue n(double v, std::string_view unit = "") {
  return SassValue::number(v, unit.empty() ? Unit() : Unit::from_name_view(unit));
}
SassValue q(std::string s) { return SassValue::quoted(std::move(s)); }
SassValue uq(std::string s) { return SassValue::unquoted(std::move(s)); }
SassValue list(ListSeparator sep, std::vector<SassValue> e, Brackets b = Brackets::None) {
  return SassValue::list(std::move(e), sep, b);
}
SassValue space(std::vector<SassValue> e) { return list(ListSeparator::Space, std::move(e)); }
SassValue comma(std::vector<SassValue> e) { return list(ListSeparator::Comma, std::move(e)); }
SassValue slash(std::vector<SassValue> e) { return list(ListSeparator::Slash, std::move(e)); }
SassValue bracketed(ListSeparator sep, std::vector<SassValue> e) { return list(sep, std::move(e), Brackets::Bracketed); }
// Entries are inserted in the order given, and the expected inspect texts rely on that order.
SassValue map(std::vector<std::pair<SassValue, SassValue>> entries) {
  SassMap m;
  for (auto& [k, v] : entries) m.insert(k, SourceSpan(), v);
  return SassValue::map(std::move(m));
}
SassValue arglist(std::vector<SassValue> elems, ListSeparator sep) {
  return SassValue::arg_list(ArgList(std::move(elems), {}, sep));
}
SassValue color(double r, double g, double b, double a = 1, ColorFormat fmt = {}) {
  return SassValue::color(Color({r, g, b}, a, std::move(fmt)));
}

// After a failure the helper still returns a marker text, so a table loop goes on to its remaining
// cases and the comparison fails visibly too.
std::string css(const SassValue& v, StyleMode style = kExpanded) {
  auto r = serialize_value(v, SourceSpan(), style);
  EXPECT_TRUE(r.ok()) << r.error().text();
  return r.ok() ? r.value() : "<error>";
}
// No style is passed: inspect text is compared with the expanded form throughout, and never with
// the compressed one.
std::string inspect(const SassValue& v) {
  auto r = inspect_value(v, SourceSpan());
  EXPECT_TRUE(r.ok()) << r.error().text();
  return r.ok() ? r.value() : "<error>";
}
// The message of the CSS-mode error, at the span given.
std::string css_error(const SassValue& v, SourceSpan span = SourceSpan(7, 9)) {
  // The default span is not an empty one, so an error that lost its span or took another would be
  // noticed.
  auto r = serialize_value(v, span, kExpanded);
  // An unexpected success returns the text that was written, which then shows up in the failed
  // comparison of messages.
  if (r.ok()) return "<no error: " + r.value() + ">";
  EXPECT_NE(r.error().span(), nullptr);
  if (r.error().span()) {
    EXPECT_EQ(*r.error().span(), span);
  }
  return std::string(r.error().message());
}

TEST(ValueSerializer, Scalars) {
  EXPECT_EQ(css(SassValue::true_value()), "true");
  EXPECT_EQ(css(SassValue::false_value()), "false");
  // Null writes nothing in CSS, and so does an empty unquoted string. An empty quoted string still
  // writes its two quotes, which is why lists treat it as an element that is not blank.
  EXPECT_EQ(css(SassValue::null()), "");
  EXPECT_EQ(inspect(SassValue::null()), "null");
  EXPECT_EQ(css(uq("")), "");
  EXPECT_EQ(css(q("")), "\"\"");
}

TEST(ValueSerializer, Colors) {
  struct Case {
    SassValue value;
    const char* expanded;
    const char* compressed;
  };
  // The short hex form needs both digits of each channel to be equal: 17, 34, 51 is 11 22 33 and
  // becomes #123, while 18, 52, 86 is 12 34 56 and stays long. Compressed output then takes the
  // shorter of name and hex, so navy beats #000080 but #fff beats white. The channel
  // 0.49999999999999994 must round to 0; adding 0.5 and flooring would give 1 in double
  // arithmetic. An alpha of 128 is written as 128/255, or 0.5019607843, and one within rounding of
  // 1 counts as opaque.
  const Case cases[] = {
      // Inferred and opaque: the name, else hex (short only when compressed).
      {color(255, 0, 0), "red", "red"},
      {color(255, 255, 255), "white", "#fff"},
      {color(0, 0, 0), "black", "#000"},
      {color(18, 52, 86), "#123456", "#123456"},
      {color(17, 34, 51), "#112233", "#123"},
      {color(0, 0, 128), "navy", "navy"},
      {color(0, 255, 255), "aqua", "aqua"},  // a tie with #0ff keeps the name
      {color(255, 0, 255), "fuchsia", "#f0f"},
      {color(128, 128, 128), "gray", "gray"},
      // Channels round half away from zero, then clamp for names and hex digits.
      {color(254.5, 0, 0), "red", "red"},
      {color(254.4, 0, 0), "#fe0000", "#fe0000"},
      {color(-5, 0, 0), "black", "#000"},
      {color(300, 300, 300), "white", "white"},  // above 255: no short form, the name is shorter
      {color(255.4, 255, 255), "white", "#fff"},
      {color(255.5, 255, 255), "white", "white"},  // rounds to 256: no short form
      {color(-0.4, 0.49999999999999994, 0), "black", "#000"},
      {color(std::numeric_limits<double>::quiet_NaN(), 0, 0), "black", "#000"},
      // Alpha: a stored alpha above 1 is on the 0..255 scale.
      {color(0, 0, 0, 0.5), "rgba(0, 0, 0, 0.5)", "rgba(0,0,0,.5)"},
      {color(255, 0, 0, 128), "rgba(255, 0, 0, 0.5019607843)", "rgba(255,0,0,.5019607843)"},
      {color(255, 0, 0, 255), "red", "red"},
      {color(255, 0, 0, 0.999999999999), "red", "red"},
      {color(10.5, 0.4, 300, 0.25), "rgba(11, 0, 300, 0.25)", "rgba(11,0,300,.25)"},
      // The rgb format, expanded; compressed output picks the shortest form whatever the format.
      {color(255, 0, 0, 1, ColorFormat::rgb()), "rgb(255, 0, 0)", "red"},
      {color(10.5, 0, 300, 1, ColorFormat::rgb()), "rgb(11, 0, 300)", "#0b00ff"},
      {color(99.5, 9.49, 255.7, 1, ColorFormat::rgb()), "rgb(100, 9, 256)", "#6409ff"},
      {color(-0.2, 0.5, 255.49, 0.5), "rgba(0, 1, 255, 0.5)", "rgba(0,1,255,.5)"},
      {color(-7.5, 1e12, 0, 0.5), "rgba(-8, 1000000000000, 0, 0.5)", "rgba(-8,1000000000000,0,.5)"},
      // The hsl format: the stored or derived hue, saturation and lightness, unrounded.
      {SassValue::color(Color({255, 0, 0}, {0, 1, 0.5}, 1, ColorFormat::hsl())), "hsl(0deg, 100%, 50%)", "red"},
      {SassValue::color(Color({0, 0, 255}, 0.25, ColorFormat::hsl())), "hsla(240deg, 100%, 50%, 0.25)",
       "rgba(0,0,255,.25)"},
      {SassValue::color(Color({85, 85, 85}, {10.5, 0.333, 0.3333}, 1, ColorFormat::hsl())),
       "hsl(10.5deg, 33.3%, 33.33%)", "#555"},
      // A literal keeps its text in the expanded style.
      {color(255, 0, 0, 1, ColorFormat::literal("ReD")), "ReD", "red"},
      {color(255, 0, 0, 0.5, ColorFormat::literal("#ff000080")), "#ff000080", "rgba(255,0,0,.5)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(css(c.value, kExpanded), c.expanded) << c.expanded;
    EXPECT_EQ(css(c.value, kCompressed), c.compressed) << c.expanded;
    // Inspect output keeps the color's format just as expanded output does, including the spelling
    // of a literal.
    EXPECT_EQ(inspect(c.value), c.expanded);
  }
}

TEST(ValueSerializer, QuotedStrings) {
  struct Case {
    const char* text;
    const char* written;
  };
  // Single quotes are chosen only when the text has double quotes and no single ones. A hex escape
  // runs on through following hex digits and swallows one blank, so a line feed before b is
  // written as \a, a space and b; without the space it would read as the escape \ab. Before z, at
  // the end of the text or before another escape no space is needed. The last case is split into
  // two literals because C++ would otherwise read the a as part of its own \x escape.
  const Case cases[] = {
      {"abc", R"("abc")"},
      {"", R"("")"},
      {"it's", R"("it's")"},
      {R"(say "hi")", R"('say "hi"')"},
      // Both quote kinds, in either order: double quotes with the double quotes escaped.
      {R"(a"b'c)", R"("a\"b'c")"},
      {R"(a'b"c)", R"("a'b\"c")"},
      {R"(a\b)", R"("a\\b")"},
      {"tab\there", "\"tab\there\""},
      {"caf\xc3\xa9", "\"caf\xc3\xa9\""},
      {"del\x7f", "\"del\x7f\""},
      // Control bytes as hex escapes; a space follows when a hex digit or blank comes next.
      {"a\nz", R"("a\az")"},
      {"a\nb", R"("a\a b")"},
      {"a\n1", R"("a\a 1")"},
      {"a\nF", R"("a\a F")"},
      {"a\n b", R"("a\a  b")"},
      {"a\n\tb", "\"a\\a \tb\""},
      {"a\n", R"("a\a")"},
      {"\x01\x1f", R"("\1\1f")"},
      {"\x1f" "a", R"("\1f a")"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(css(q(c.text)), c.written) << c.text;
  }
  // The length is given because a text built from the bare literal would end at its zero byte.
  EXPECT_EQ(css(q(std::string("\0x", 2))), R"("\0x")");
  // Forced double quotes escape every double quote.
  Serializer s(default_compile_options(kExpanded), nullptr, SourceSpan());
  s.write_quoted_string(R"(a"b)", true);
  // Both calls append to one buffer, so the expected text holds the two strings side by side.
  s.write_quoted_string("it's", true);
  EXPECT_EQ(s.buffer, R"("a\"b""it's")");
}

TEST(ValueSerializer, UnquotedStrings) {
  struct Case {
    const char* text;
    const char* written;
  };
  // A line feed becomes one space and the spaces right after it are dropped, so "a\n  \n  b" gives
  // one space for each of its two line feeds. Spaces before a line feed stay, and so does a tab
  // after it. Quotes and backslashes pass through without escapes.
  const Case cases[] = {
      {"a\n   b", "a b"},
      {"a\n\nb", "a  b"},
      {"a\n  \n  b", "a  b"},
      {"a \n\tb", "a  \tb"},
      {"\n", " "},
      {"a\"b\\c", "a\"b\\c"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(css(uq(c.text)), c.written) << c.text;
    EXPECT_EQ(inspect(uq(c.text)), c.written) << c.text;
  }
}

TEST(ValueSerializer, Lists) {
  using S = ListSeparator;
  struct Case {
    SassValue value;
    const char* css;
    const char* compressed;
    const char* inspect;
  };
  // A list that holds only blank elements is itself blank, and so is an empty list without
  // brackets; brackets make even an empty list count. In inspect mode a comma list is wrapped
  // inside any unbracketed list, while a space or slash list is wrapped only inside one of its own
  // kind: (1 2) 3, but 1 2, 3. A list of one element brings its own parentheses with its trailing
  // separator, so (1,) 3 has no second pair. An empty unquoted string still takes its place in
  // inspect output, which explains the space in "null , 2".
  const Case cases[] = {
      {space({n(1), n(2)}), "1 2", "1 2", "1 2"},
      {comma({n(1), n(2)}), "1, 2", "1,2", "1, 2"},
      {slash({n(1), n(2)}), "1 / 2", "1/2", "1 / 2"},
      {list(S::Undecided, {n(1), n(2)}), "1 2", "1 2", "1 2"},
      {bracketed(S::Comma, {n(1), n(2)}), "[1, 2]", "[1,2]", "[1, 2]"},
      {bracketed(S::Space, {}), "[]", "[]", "[]"},
      // Blank elements are left out in CSS mode, with their separators.
      {space({n(1), SassValue::null(), n(2)}), "1 2", "1 2", "1 null 2"},
      {comma({SassValue::null(), n(1), SassValue::null(), n(2), SassValue::null()}), "1, 2", "1,2",
       "null, 1, null, 2, null"},
      {comma({n(1), space({SassValue::null(), uq("")}), n(2)}), "1, 2", "1,2", "1, null , 2"},
      {comma({n(1), space({}), n(2)}), "1, 2", "1,2", "1, (), 2"},
      {comma({n(1), bracketed(S::Space, {}), n(2)}), "1, [], 2", "1,[],2", "1, [], 2"},
      {comma({n(1), q("")}), "1, \"\"", "1,\"\"", "1, \"\""},
      {space({SassValue::null(), SassValue::null()}), "", "", "null null"},
      // Singletons read back as lists in inspect mode.
      {comma({n(1)}), "1", "1", "(1,)"},
      {slash({n(1)}), "1", "1", "(1/)"},
      {space({n(1)}), "1", "1", "1"},
      {bracketed(S::Comma, {n(1)}), "[1]", "[1]", "[1,]"},
      {bracketed(S::Space, {n(1)}), "[1]", "[1]", "[1]"},
      // Nested lists are wrapped in inspect mode where their separators would merge.
      {space({comma({n(1), n(2)}), n(3)}), "1, 2 3", "1,2 3", "(1, 2) 3"},
      {space({space({n(1), n(2)}), n(3)}), "1 2 3", "1 2 3", "(1 2) 3"},
      {space({list(S::Undecided, {n(1), n(2)}), n(3)}), "1 2 3", "1 2 3", "1 2 3"},
      {comma({comma({n(1), n(2)}), n(3)}), "1, 2, 3", "1,2,3", "(1, 2), 3"},
      {comma({space({n(1), n(2)}), n(3)}), "1 2, 3", "1 2,3", "1 2, 3"},
      {comma({slash({n(1), n(2)}), n(3)}), "1 / 2, 3", "1/2,3", "1 / 2, 3"},
      {slash({comma({n(1), n(2)}), n(3)}), "1, 2 / 3", "1,2/3", "(1, 2) / 3"},
      {slash({slash({n(1), n(2)}), n(3)}), "1 / 2 / 3", "1/2/3", "(1 / 2) / 3"},
      {slash({space({n(1), n(2)}), n(3)}), "1 2 / 3", "1 2/3", "1 2 / 3"},
      {space({bracketed(S::Comma, {n(1), n(2)}), n(3)}), "[1, 2] 3", "[1,2] 3", "[1, 2] 3"},
      {space({comma({n(1)}), n(3)}), "1 3", "1 3", "(1,) 3"},
      {space({q("a"), uq("b")}), "\"a\" b", "\"a\" b", "\"a\" b"},
      // Argument lists are comma lists whatever their own separator.
      {arglist({n(1), n(2)}, S::Space), "1, 2", "1,2", "1, 2"},
      {arglist({n(1)}, S::Space), "1", "1", "(1,)"},
      {arglist({SassValue::null(), n(2)}, S::Comma), "2", "2", "null, 2"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(css(c.value, kExpanded), c.css) << c.inspect;
    EXPECT_EQ(css(c.value, kCompressed), c.compressed) << c.inspect;
    EXPECT_EQ(inspect(c.value), c.inspect);
  }
  // Empty lists stand outside the table because they have no CSS text to compare; alone they are
  // an error, as ValuesWithoutCssForm checks.
  EXPECT_EQ(inspect(space({})), "()");
  EXPECT_EQ(inspect(arglist({}, S::Comma)), "()");
}

TEST(ValueSerializer, Maps) {
  SassValue m = map({{uq("a"), n(1)}, {uq("b"), q("x")}});
  EXPECT_EQ(inspect(m), "(a: 1, b: \"x\")");
  EXPECT_EQ(inspect(map({})), "()");
  // Unbracketed comma lists are wrapped as keys and values; other lists are not.
  EXPECT_EQ(inspect(map({{comma({n(1), n(2)}), space({n(3), n(4)})}})), "((1, 2): 3 4)");
  EXPECT_EQ(inspect(map({{uq("a"), comma({n(1), n(2)})}})), "(a: (1, 2))");
  EXPECT_EQ(inspect(map({{uq("a"), bracketed(ListSeparator::Comma, {n(1), n(2)})}})), "(a: [1, 2])");
  EXPECT_EQ(inspect(map({{uq("a"), map({{uq("b"), SassValue::null()}})}})), "(a: (b: null))");
  // A map always writes its own parentheses, so a surrounding list adds no second pair.
  EXPECT_EQ(inspect(space({m, n(1)})), "(a: 1, b: \"x\") 1");
}

TEST(ValueSerializer, FunctionRefs) {
  // The underscore in the name comes out as a hyphen, since Sass treats the two as the same
  // character in identifiers.
  SassValue f = SassValue::function(SassFunction::plain(Identifier::from_text("my_fn")));
  EXPECT_EQ(inspect(f), R"(get-function("my-fn"))");
  EXPECT_EQ(inspect(comma({f})), R"((get-function("my-fn"),))");
}

CalculationArg cn(double v, std::string_view unit = "") {
  return CalculationArg::number(SassNumber(v, unit.empty() ? Unit() : Unit::from_name_view(unit)));
}
CalculationArg cs(std::string s) { return CalculationArg::string(std::move(s)); }
// Builds exactly the tree it is given, with no precedence applied, so any parentheses in the
// output are the writer's own decision.
CalculationArg op(CalculationArg l, BinaryOp o, CalculationArg r) {
  return CalculationArg::operation(std::move(l), o, std::move(r));
}
SassValue calc(CalculationArg arg) { return SassValue::calculation(SassCalculation(CalculationName::Calc, {std::move(arg)})); }

TEST(ValueSerializer, Calculations) {
  using B = BinaryOp;
  // These are functions rather than values so that every use makes a new argument for op to move
  // from.
  auto a = [] { return cs("a"); };
  auto b = [] { return cs("b"); };
  auto c = [] { return cs("c"); };
  struct Case {
    SassValue value;
    const char* expanded;
    const char* compressed;
  };
  // An operand gets parentheses only where the text would otherwise mean something else. With 8, 4
  // and 2, a - (b - c) is 6 but a - b - c is 2, so the right side of a minus or a division keeps
  // them. After a plus, b - c needs none, nor does b / c after a star. Compressed output drops the
  // spaces around * and / but keeps them around + and -, which CSS requires there. An interpolated
  // operand is wrapped whatever it holds.
  const Case cases[] = {
      {calc(op(cn(1, "px"), B::Plus, cn(2, "%"))), "calc(1px + 2%)", "calc(1px + 2%)"},
      {calc(op(op(a(), B::Plus, b()), B::Mul, c())), "calc((a + b) * c)", "calc((a + b)*c)"},
      {calc(op(a(), B::Minus, op(b(), B::Plus, c()))), "calc(a - (b + c))", "calc(a - (b + c))"},
      {calc(op(a(), B::Minus, op(b(), B::Minus, c()))), "calc(a - (b - c))", "calc(a - (b - c))"},
      {calc(op(a(), B::Div, op(b(), B::Mul, c()))), "calc(a / (b * c))", "calc(a/(b*c))"},
      {calc(op(a(), B::Div, op(b(), B::Div, c()))), "calc(a / (b / c))", "calc(a/(b/c))"},
      {calc(op(a(), B::Plus, op(b(), B::Mul, c()))), "calc(a + b * c)", "calc(a + b*c)"},
      {calc(op(a(), B::Plus, op(b(), B::Minus, c()))), "calc(a + b - c)", "calc(a + b - c)"},
      {calc(op(a(), B::Mul, op(b(), B::Div, c()))), "calc(a * b / c)", "calc(a*b/c)"},
      {calc(op(a(), B::Mul, op(b(), B::Plus, c()))), "calc(a * (b + c))", "calc(a*(b + c))"},
      {calc(op(op(a(), B::Mul, b()), B::Plus, c())), "calc(a * b + c)", "calc(a*b + c)"},
      {calc(op(op(a(), B::Minus, b()), B::Minus, c())), "calc(a - b - c)", "calc(a - b - c)"},
      {calc(op(CalculationArg::interpolation("x"), B::Plus, CalculationArg::interpolation("y"))),
       "calc((x) + (y))", "calc((x) + (y))"},
      {calc(cs("var(--w)")), "calc(var(--w))", "calc(var(--w))"},
      {SassValue::calculation(SassCalculation(CalculationName::Min, {cn(0.5, "px"), cn(2, "em")})),
       "min(0.5px, 2em)", "min(.5px,2em)"},
      {SassValue::calculation(SassCalculation(
           CalculationName::Clamp,
           {cn(1, "px"), CalculationArg::calculation(SassCalculation(CalculationName::Max, {cn(1), cn(2)})), cn(3)})),
       "clamp(1px, max(1, 2), 3)", "clamp(1px,max(1,2),3)"},
  };
  // Inside this loop cs names the table row and hides the helper function of the same name.
  for (const Case& cs : cases) {
    EXPECT_EQ(css(cs.value, kExpanded), cs.expanded);
    EXPECT_EQ(css(cs.value, kCompressed), cs.compressed);
    EXPECT_EQ(inspect(cs.value), cs.expanded);
  }
  // A complex unit inside a calculation has no CSS form; inspect mode writes it.
  SassValue pp = calc(op(CalculationArg::number(SassNumber(1, Unit::complex({Unit(Unit::Tag::Px), Unit(Unit::Tag::Px)}, {}))),
                         B::Plus, cn(1)));
  EXPECT_EQ(inspect(pp), "calc(1px*px + 1)");
  EXPECT_EQ(css_error(pp, SourceSpan()), "1px*px isn't a valid CSS value.");
}

TEST(ValueSerializer, ValuesWithoutCssForm) {
  SassValue f = SassValue::function(SassFunction::plain(Identifier::from_text("f")));
  // The same empty list is skipped without an error when it is an element of a larger list; only
  // as the whole value does it fail.
  EXPECT_EQ(css_error(space({})), "() isn't a valid CSS value.");
  EXPECT_EQ(css_error(comma({})), "() isn't a valid CSS value.");
  EXPECT_EQ(css_error(arglist({}, ListSeparator::Comma)), "() isn't a valid CSS value.");
  EXPECT_EQ(css_error(map({})), "() isn't a valid CSS value.");
  // The message shows the whole map in inspect form, with its comma list wrapped.
  EXPECT_EQ(css_error(map({{uq("a"), comma({n(1), n(2)})}})), "(a: (1, 2)) isn't a valid CSS value.");
  EXPECT_EQ(css_error(f), R"(get-function("f") isn't a valid CSS value.)");
  // Nested: the first value without a CSS form ends the writing.
  EXPECT_EQ(css_error(space({n(1), comma({f, map({})})})), R"(get-function("f") isn't a valid CSS value.)");
  // Here the message names the map alone and not the bracketed list around it, because the error
  // is raised where the map is reached.
  EXPECT_EQ(css_error(bracketed(ListSeparator::Space, {map({{n(1), n(2)}})})), "(1: 2) isn't a valid CSS value.");
  // An error leaves the serializer usable for the next value.
  Serializer s(default_compile_options(kExpanded), nullptr, SourceSpan());
  // The failure happens inside a nested list, so state for two unfinished lists must not leak into
  // the next write.
  EXPECT_FALSE(s.write_value(space({n(1), space({n(2), f})}), SourceSpan()).ok());
  // Removes whatever the failed write left behind, so the last check sees only the new value.
  s.buffer.clear();
  EXPECT_TRUE(s.write_value(space({n(3), n(4)}), SourceSpan()).ok());
  EXPECT_EQ(s.buffer, "3 4");
}

TEST(ValueSerializer, FormatterBridge) {
  Serializer s(default_compile_options(kExpanded), nullptr, SourceSpan());
  // A callback that returns nothing counts as a success; one that returns a bool reports failure
  // with false, which becomes an IoError.
  EXPECT_TRUE(s.write_formatted([](std::string& out) { out += "ab"; }).ok());
  EXPECT_TRUE(s.write_formatted([](std::string& out) { out += 'c'; return true; }).ok());
  EXPECT_EQ(s.buffer, "abc");
  Status failed = s.write_formatted([](std::string&) { return false; });
  ASSERT_FALSE(failed.ok());
  const auto* io = std::get_if<SassError::IoError>(&failed.error().kind);
  // get_if gives null for any other kind of error, so the test must stop here before io is read.
  ASSERT_NE(io, nullptr);
  EXPECT_EQ(io->error->text, "formatter error");
}

TEST(ValueSerializer, AppendsToOneBuffer) {
  Serializer s(default_compile_options(kCompressed), nullptr, SourceSpan());
  EXPECT_EQ(s.indentation, 0u);
  EXPECT_EQ(s.indent_step, 2u);
  EXPECT_FALSE(s.inspect);
  s.write_text("a:");
  // Text, values, bytes and numbers all go to the end of the same buffer, and the style set at
  // construction applies to each: 0.5px loses its zero and white becomes #fff.
  ASSERT_TRUE(s.write_value(comma({n(0.5, "px"), color(255, 255, 255)}), SourceSpan()).ok());
  s.write_byte(';');
  ASSERT_TRUE(s.write_number(SassNumber(-0.25)).ok());
  EXPECT_EQ(s.buffer, "a:.5px,#fff;-.25");
}

TEST(ValueSerializer, DeepNestingTakesNoNativeStack) {
  // A writer that called itself for every level would need this many stack frames at once.
  constexpr int kDepth = 100000;
  SassValue deep = n(1);
  for (int i = 0; i < kDepth; ++i) deep = bracketed(ListSeparator::Space, {deep});
  // Both modes give the same text: a bracketed list needs no parentheses, and a space list of one
  // element has no trailing separator.
  std::string expected = std::string(kDepth, '[') + "1" + std::string(kDepth, ']');
  EXPECT_EQ(css(deep), expected);
  EXPECT_EQ(inspect(deep), expected);

  // A deep chain of blank lists is skipped in linear time.
  SassValue blank = SassValue::null();
  // Every level is blank only if all below it is. Asking that anew at each level would take about
  // 5 billion steps for 100000 levels, where one pass is enough.
  for (int i = 0; i < kDepth; ++i) blank = space({blank, SassValue::null()});
  EXPECT_EQ(css(comma({n(1), blank, n(2)})), "1, 2");

  SassValue nested_map = n(1);
  for (int i = 0; i < kDepth; ++i) nested_map = map({{uq("k"), nested_map}});
  std::string inspected = inspect(nested_map);
  // Each level adds "(k: " and ")", five characters, and the innermost number adds one, 500001 in
  // all. Only inspect mode is used, since a map has no CSS form.
  EXPECT_EQ(inspected.size(), size_t(kDepth) * 5 + 1);
  EXPECT_EQ(inspected.substr(0, 8), "(k: (k: ");
}

}  // namespace
}  // namespace tovin::value_serializer_test
