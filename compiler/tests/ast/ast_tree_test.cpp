/*
 * Checks how syntax tree nodes are stored and read back, apart from their debug text. Compile-time
 * checks fix the sizes and copying rules of handles and records; the tests then cover how
 * interpolation buffers join text, how bodies and stylesheets hold statements, and how handles
 * reach their payloads. Several records have a compact form and a roomier one, so those tests run
 * values on both sides of the limit and expect the same answers. Nodes live in an arena that must
 * outlast the handles to them, and the last test frees a very deep tree that way.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "ast/ast.h"
#include "value/color.h"

namespace tovin::ast_tree_test {
namespace {

// These checks run at compile time, so a field that makes a handle grow stops the build instead of
// quietly enlarging the tree.
static_assert(sizeof(AstExpr) <= 16, "an expression is a kind and a pointer");
static_assert(sizeof(AstStmt) <= 16, "a statement is a kind and a pointer");
static_assert(std::is_trivially_copyable_v<AstExpr> && std::is_trivially_copyable_v<AstStmt>,
              "handles are copied as bytes into packed fields and arena lists");
static_assert(sizeof(InterpolationPart) <= 16, "an interpolation part is a view");
#if defined(__x86_64__)
// Exact sizes hold for 8-byte words: 4 x 8 = 32 and 5 x 8 = 40. Placing a small field between
// larger ones can add padding and break them.
static_assert(sizeof(BinaryOpExpr) == 32, "an operation is four words: its one-byte fields last");
static_assert(sizeof(AstVariableDecl) == 40, "a variable declaration is five words: its flags last");
#endif
static_assert(sizeof(AstBody) == sizeof(AstStmt), "a body is as small as a statement");
// Equal sizes leave no room for a separate "present" flag, so absence has to be encoded in the
// expression's own bytes.
static_assert(sizeof(OptionalExpr<AstExpr>) == sizeof(AstExpr) &&
                  sizeof(OptionalExpr<Located<AstExpr>>) == sizeof(Located<AstExpr>),
              "an optional expression is as small as the expression");
static_assert(std::is_trivially_copyable_v<AstExpr> && std::is_trivially_copyable_v<AstStmt>);
// The arena frees its records without running destructors.
static_assert(std::is_trivially_destructible_v<AstInclude> && std::is_trivially_destructible_v<AstForwardRule> &&
              std::is_trivially_destructible_v<AstSupportsRule> && std::is_trivially_destructible_v<NumberExpr> &&
              std::is_trivially_destructible_v<ColorLiteral> && std::is_trivially_destructible_v<AstImport>);

// Buffers built in one arena and one scratch, as a parser builds them.
struct Builder {
  // Interpolations handed out refer to memory here, so a Builder must outlive them.
  Arena arena;
  // One scratch serves all buffers made from this Builder, including buffers open at the same
  // time.
  InterpolationScratch scratch;
  InterpolationBuffer buffer() { return InterpolationBuffer(arena, scratch); }
  Interpolation plain(std::string_view text) { return Interpolation::new_plain(arena, text); }
  // Gives an interpolation whose single part is an expression. Its buffer is finished before
  // returning, so the scratch is free for the caller's own.
  Interpolation one_expr() {
    InterpolationBuffer b = buffer();
    b.add_expr(Located<AstExpr>{AstExpr(TrueExpr{}), SourceSpan(0, 1)});
    return b.finish();
  }
};

// Turns the parts into strings that can be compared in one go and that keep the borders between
// parts. An expression becomes the marker "<expr>", so test texts should not contain that
// themselves.
std::vector<std::string> part_texts(const Interpolation& i) {
  std::vector<std::string> out;
  for (const InterpolationPart& p : i.contents) out.push_back(p.as_string() ? std::string(*p.as_string()) : "<expr>");
  return out;
}

using Parts = std::vector<std::string>;

TEST(Interpolation, BuildersAppendToTheLastTextPart) {
  Builder b;
  Interpolation expr = b.one_expr();
  InterpolationBuffer i = b.buffer();
  EXPECT_EQ(i.finish().as_plain(), std::string_view());  // empty: the empty text
  i.add_char('a');
  i.add_string("bc");
  // Characters are code points and are stored as UTF-8: three ASCII bytes, two for this one and
  // four for the next make a text of 9 bytes in one part.
  i.add_char(U'\u00e9');
  i.add_char(U'\U0001F600');
  EXPECT_EQ(i.trailing_plain_text(), "abc\u00e9\U0001F600");
  Interpolation plain = i.finish();
  EXPECT_EQ(part_texts(plain), Parts({"abc\u00e9\U0001F600"}));
  EXPECT_EQ(plain.as_plain(), "abc\u00e9\U0001F600");

  // finish() has emptied the buffer, so it can be filled again; otherwise the text would now
  // appear twice.
  i.add_interpolation(plain);
  i.add_interpolation(expr);
  i.add_char('x');  // after an expression: a new text part
  i.add_string("y");
  Interpolation mixed = i.finish();
  EXPECT_EQ(part_texts(mixed), Parts({"abc\u00e9\U0001F600", "<expr>", "xy"}));
  // One expression part is enough to make as_plain() give nothing, while the initial and trailing
  // texts can still be read.
  EXPECT_EQ(mixed.as_plain(), std::nullopt);
  EXPECT_EQ(mixed.initial_plain_text(), "abc\u00e9\U0001F600");
  EXPECT_EQ(mixed.trailing_plain_text(), "xy");

  i.add_string("");  // an empty interpolation gets a text part, even for no text
  EXPECT_FALSE(i.empty());
  EXPECT_EQ(part_texts(i.finish()), Parts({""}));
}

TEST(Interpolation, KeptTextIsViewedAndJoinsTheTextAroundIt) {
  Builder b;
  Interpolation expr = b.one_expr();
  // The buffer may keep a view of this text, so it has static storage and outlives whatever is
  // built from it.
  static constexpr std::string_view kept = "kept";
  InterpolationBuffer i = b.buffer();
  i.add_kept_text(kept);
  EXPECT_FALSE(i.empty());
  Interpolation alone = i.finish();
  ASSERT_TRUE(alone.as_plain());
  // Compares addresses, not characters: kept text that stands alone must not be copied.
  EXPECT_EQ(alone.as_plain()->data(), kept.data());  // a view, not a copy

  // Next to other text, kept text has to be joined with it: "a" and "kept" become one part. After
  // the expression a new part starts, and 'b' with two more kept texts extends it to
  // "keptbkeptkept".
  i.add_string("a");
  i.add_kept_text(kept);
  i.add_interpolation(expr);
  i.add_kept_text(kept);
  EXPECT_EQ(i.trailing_plain_text(), "kept");
  i.add_char('b');
  i.add_kept_text(kept);
  i.add_kept_text(kept);
  EXPECT_EQ(part_texts(i.finish()), Parts({"akept", "<expr>", "keptbkeptkept"}));

  // After an interpolation taken whole, kept text goes on with its last text part.
  i.add_interpolation(b.plain("x"));
  i.add_kept_text(kept);
  EXPECT_EQ(part_texts(i.finish()), Parts({"xkept"}));

  i.add_kept_text("");  // an empty text part, as add_string("") gives
  EXPECT_EQ(part_texts(i.finish()), Parts({""}));
}

TEST(Interpolation, AddInterpolationKeepsPartsApart) {
  Builder b;
  Interpolation expr = b.one_expr();
  InterpolationBuffer i = b.buffer();
  i.add_char('a');
  // Unlike add_char and add_string, adding an interpolation does not merge its first text into the
  // open one, so "a" and "b" stay two parts.
  i.add_interpolation(b.plain("b"));
  EXPECT_EQ(i.initial_plain_text(), "a");
  EXPECT_EQ(i.trailing_plain_text(), "b");
  Interpolation two = i.finish();
  EXPECT_EQ(part_texts(two), Parts({"a", "b"}));
  EXPECT_EQ(two.as_plain(), std::nullopt);  // two adjacent text parts are not plain
  EXPECT_EQ(two.initial_plain_text(), "a");
  EXPECT_EQ(two.trailing_plain_text(), "b");

  // Text after an added interpolation goes on with its last text part.
  i.add_interpolation(two);
  i.add_char('c');
  EXPECT_EQ(part_texts(i.finish()), Parts({"a", "bc"}));

  // A single interpolation passed through keeps its parts as they are.
  i.add_interpolation(two);
  Interpolation same = i.finish();
  // The same address shows that a lone interpolation passed through the buffer is handed back
  // without copying its parts.
  EXPECT_EQ(same.contents.begin(), two.contents.begin());

  i.add_interpolation(expr);
  // With an expression at both ends there is no text to report, and the result is an empty text
  // rather than a missing value.
  EXPECT_EQ(i.initial_plain_text(), "");
  EXPECT_EQ(i.trailing_plain_text(), "");
  // Adding an empty interpolation changes nothing: no empty text part appears after the
  // expression.
  i.add_interpolation(Interpolation());
  Interpolation only_expr = i.finish();
  EXPECT_EQ(part_texts(only_expr), Parts({"<expr>"}));
  EXPECT_EQ(only_expr.as_plain(), std::nullopt);
  EXPECT_EQ(only_expr.initial_plain_text(), "");
  EXPECT_EQ(only_expr.trailing_plain_text(), "");
}

// Buffers use the scratch like a stack: an inner one works above the outer one's open text and
// must be finished or destroyed before the outer one continues.
TEST(Interpolation, NestedBuffersShareTheScratch) {
  Builder b;
  InterpolationBuffer outer = b.buffer();
  outer.add_string("a");  // an open text part while an inner buffer works above it
  Interpolation inner_result;
  {
    // This buffer is never finished either. Both go at the closing brace, the later one first,
    // which keeps the stack order.
    InterpolationBuffer inner = b.buffer();
    inner.add_string("inner");
    inner.add_expr(Located<AstExpr>{AstExpr(NullExpr{}), SourceSpan(2, 3)});
    // Dropped without finishing: leaves the scratch as it found it.
    InterpolationBuffer dropped = b.buffer();
    dropped.add_string("lost");
  }
  {
    InterpolationBuffer inner = b.buffer();
    inner.add_string("b");
    inner_result = inner.finish();
  }
  // Continues the part opened before the inner buffers ran. "a" and "c" give "ac", with nothing
  // left from "inner" or "lost".
  outer.add_string("c");
  outer.add_interpolation(inner_result);
  EXPECT_EQ(part_texts(outer.finish()), Parts({"ac", "b"}));
}

TEST(Interpolation, NewPlainAndInvalidCodePoints) {
  Builder b;
  // Plain text makes one part even when it is empty, so the part count is 1, not 0.
  EXPECT_EQ(b.plain("").contents.size(), 1u);
  EXPECT_EQ(b.plain("").as_plain(), "");
  EXPECT_EQ(b.plain("x y").as_plain(), "x y");
  InterpolationBuffer i = b.buffer();
  // A surrogate (0xD800) and a value one past the last code point (0x10FFFF) have no UTF-8 form;
  // each becomes one U+FFFD instead of being dropped.
  i.add_char(0xD800);
  i.add_char(0x110000);
  EXPECT_EQ(i.finish().as_plain(), "\uFFFD\uFFFD");
}

TEST(Interpolation, TextsOfEveryLengthReadBack) {
  // Lengths around the largest held in place, and one far beyond it.
  Builder b;
  for (size_t length : {size_t{0}, size_t{1}, size_t{0xFFFC}, size_t{0xFFFD}, size_t{0xFFFE}, size_t{0x10000}, size_t{300000}}) {
    const std::string text(length, 'x');
    InterpolationBuffer buffer = b.buffer();
    buffer.add_string(text);
    buffer.add_expr(Located<AstExpr>{AstExpr(TrueExpr{}), SourceSpan(0, 1)});
    // One character longer than the first text, so each listed length is also tried with one
    // added: 0xFFFD gives 0xFFFE here. The argument is a temporary, so the buffer has to copy it.
    buffer.add_string(text + "y");
    Interpolation i = buffer.finish();
    // For length 0 the empty text before the expression is still expected as a part of its own.
    EXPECT_EQ(part_texts(i), (std::vector<std::string>{text, "<expr>", text + "y"})) << length;
    Interpolation plain = b.plain(text);
    EXPECT_EQ(plain.as_plain(), std::optional<std::string_view>(text)) << length;
  }
}

TEST(AstBody, HoldsAnyNumberOfStatements) {
  Arena a;
  std::vector<AstStmt> statements;
  // Round i makes a body of i statements, from none to three, so the empty and single-statement
  // bodies are covered as well as longer ones.
  for (int i = 0; i < 4; ++i) {
    AstBody body = AstBody::copy(a, statements.data(), statements.size());
    ASSERT_EQ(body.size(), statements.size());
    EXPECT_EQ(body.empty(), statements.empty());
    for (size_t k = 0; k < statements.size(); ++k) {
      // Comparing addresses shows that the body copies handles and shares the records behind them.
      EXPECT_EQ(&body[k].get<AstReturn>(), &statements[k].get<AstReturn>());
    }
    statements.push_back(AstStmt::make(a, AstReturn{AstExpr(NullExpr{}), SourceSpan(i, i + 1)}));
  }
}

TEST(Interpolation, HexColorText) {
  struct Case {
    std::string text;
    bool hex;
  };
  Builder b;
  // Accepts 3, 4, 6 or 8 hex digits in either case. The rejected texts have lengths in between or
  // beyond, or a letter past f.
  for (const Case& c : std::vector<Case>{{"abc", true},
                                         {"ABCD", true},
                                         {"09aFfe", true},
                                         {"0123abCD", true},
                                         {"", false},
                                         {"ab", false},
                                         {"abcde", false},
                                         {"abcdefa", false},
                                         {"abcdef012", false},
                                         {"abg", false},
                                         {"\u00e9a", false}}) {  // three bytes, not three digits
    EXPECT_EQ(is_hex_color_text(b.plain(c.text)), c.hex) << c.text;
  }
  // The parts spell "abc" together, but a colour has to come from a single text part, so this is
  // refused.
  InterpolationBuffer split = b.buffer();
  split.add_string("ab");
  split.add_interpolation(b.plain("c"));
  EXPECT_FALSE(is_hex_color_text(split.finish()));
  Interpolation expr = b.one_expr();
  InterpolationBuffer with_expr = b.buffer();
  with_expr.add_string("ab");
  with_expr.add_interpolation(expr);
  EXPECT_FALSE(is_hex_color_text(with_expr.finish()));
}

TEST(Stylesheet, CollectsLeadingModuleRules) {
  auto sheet = Rc<Stylesheet>::make();
  Arena& a = sheet->arena();
  // The records are made once and appear in several bodies below; their contents do not matter,
  // just their kinds.
  AstStmt var_decl =
      AstStmt::make(a, AstVariableDecl{std::nullopt, Identifier::from_text("v"), AstExpr(), false, false, {}});
  AstStmt loud = AstStmt::make(a, AstLoudComment{Interpolation::new_plain(a, "/**/"), {}});
  AstStmt silent = AstStmt::make(a, AstSilentComment{"x", {}});
  AstStmt use = AstStmt::make(a, AstUseRule{"a", "a", {}, {}});
  AstStmt forward = AstStmt::make(a, AstForwardRule{"b", {}, {}, {}, {}, {}, {}, {}});
  AstStmt rule = AstStmt::make(a, AstRuleSet(a, Interpolation::new_plain(a, "a"), {}, {}, {}));

  struct Case {
    const char* name;
    std::vector<AstStmt> body;
    std::vector<size_t> uses, forwards;
  };
  // The numbers are positions in the body. In "interleaved", the forwards stand at 0 and 4 and the
  // use at 2. Variable declarations and comments are passed over, but a style rule ends the walk:
  // in the last case the use at 2 and the forward at 3 are not recorded.
  std::vector<Case> cases = {
      {"empty", {}, {}, {}},
      {"after declarations and comments", {var_decl, loud, silent, use, use, forward}, {3, 4}, {5}},
      {"interleaved", {forward, silent, use, var_decl, forward}, {2}, {0, 4}},
      {"style rule first", {rule, use, forward}, {}, {}},
      {"walk ends at the first other statement", {use, rule, use, forward}, {0}, {}},
  };
  for (Case& c : cases) {
    // One stylesheet is reused for all the cases, so set_body must replace the recorded positions,
    // not add to them.
    sheet->set_body(AstBody::copy(a, c.body.data(), c.body.size()), "x.scss", false);
    EXPECT_EQ(sheet->uses, c.uses) << c.name;
    EXPECT_EQ(sheet->forwards, c.forwards) << c.name;
  }
  // The case before left a use at 0; an empty body must clear it.
  sheet->set_body({}, "x.css", true);
  EXPECT_TRUE(sheet->is_plain_css);
  EXPECT_TRUE(sheet->uses.empty());
}

TEST(Stylesheet, HandlesShareTheTree) {
  auto built = Rc<Stylesheet>::make();
  Arena& a = built->arena();
  built->set_body(AstBody::list(a, {AstStmt::make(a, AstRuleSet(a, Interpolation::new_plain(a, "a"), {}, {}, {}))}), "x.scss",
                  false);
  // Moving into a StylesheetPtr ends the building stage; from here on the handles share one
  // stylesheet.
  StylesheetPtr sheet = std::move(built);
  StylesheetPtr copy = sheet;
  EXPECT_EQ(copy.get(), sheet.get());
  // Both handles must reach the same record, so copying a handle does not copy the tree.
  EXPECT_EQ(copy->body[0].get_if<AstRuleSet>(), sheet->body[0].get_if<AstRuleSet>());
  EXPECT_EQ(copy->url, "x.scss");
}

TEST(AstAccess, KindsAndPayloads) {
  Arena a;
  AstExpr e = AstExpr::make(
      a, BinaryOpExpr{AstExpr::make(a, NumberExpr{2, Unit()}), BinaryOp::Mul, AstExpr(), false, SourceSpan(0, 5)});
  EXPECT_EQ(e.kind(), AstExpr::Kind::BinaryOp);
  ASSERT_TRUE(e.is<BinaryOpExpr>());
  EXPECT_EQ(e.get<BinaryOpExpr>().lhs.get<NumberExpr>().n.value, 2);
  // Asking for a kind the handle does not have gives null. That includes NumberExpr, though the
  // left operand is a number: the lookup does not go into children.
  EXPECT_EQ(e.get_if<VariableExpr>(), nullptr);
  EXPECT_EQ(e.get_if<NumberExpr>(), nullptr);
  AstExpr copy = e;  // copies share the record
  EXPECT_EQ(copy.get_if<BinaryOpExpr>(), e.get_if<BinaryOpExpr>());
  // Assigning to the copy redirects that handle alone; e still refers to the operation, as the
  // check on of() below relies on.
  copy = AstExpr(TrueExpr{});
  EXPECT_EQ(copy.kind(), AstExpr::Kind::True);
  EXPECT_TRUE(copy.is<TrueExpr>());
  EXPECT_FALSE(copy.is<FalseExpr>());
  EXPECT_EQ(AstExpr().kind(), AstExpr::Kind::Null);
  EXPECT_EQ(AstExpr::make(a, ParentSelectorExpr{}).kind(), AstExpr::Kind::ParentSelector);
  // Wraps a record that already exists, so the new handle points to the same address instead of to
  // a copy.
  EXPECT_EQ(AstExpr::of(&e.get<BinaryOpExpr>()).get_if<BinaryOpExpr>(), e.get_if<BinaryOpExpr>());

  EXPECT_EQ(AstExpr::make(a, NumberExpr{1, Unit()}).kind(), AstExpr::Kind::Number);
  EXPECT_EQ(AstExpr::make(a, VariableExpr{}).kind(), AstExpr::Kind::Variable);
  EXPECT_EQ(AstExpr::make(a, AstSupportsCondition(SupportsAnything{})).kind(), AstExpr::Kind::Supports);
  // Pins the numeric value, so adding or moving a kind before this one is noticed here; the
  // statement kinds get the same check below.
  EXPECT_EQ(static_cast<int>(AstExpr::Kind::Variable), 17);

  AstStmt f = AstStmt::make(a, AstFunctionDecl{{Identifier::from_text("f"), {}}, {}, {}});
  EXPECT_EQ(f.kind(), AstStmt::Kind::FunctionDecl);
  const AstFunctionDecl* held = f.get_if<AstFunctionDecl>();
  EXPECT_EQ(f.get_if<AstMixin>(), nullptr);
  EXPECT_EQ(static_cast<int>(AstStmt::Kind::Supports), 24);
  // Points f at another record while held still points at the first one, which must stay readable.
  f = AstStmt::make(a, AstWhile{});
  EXPECT_EQ(held->name.node.as_str(), "f");  // the arena keeps the record
}

TEST(AstAccess, LiteralUnitsAndColours) {
  // A unit must come back unchanged from its literal form, whether it is built in, given by name
  // or absent.
  EXPECT_EQ(LiteralUnit(Unit(Unit::Tag::Px)).to_unit(), Unit(Unit::Tag::Px));
  EXPECT_EQ(LiteralUnit(Unit::from_name("furlong")).text(), "furlong");
  EXPECT_EQ(LiteralUnit().to_unit(), Unit());
  // A name's alpha is kept on the 0..255 scale, a hex colour's as a fraction, as `Color` does.
  ColorLiteral named{255, 0, 0, 255, true, "RED"};
  // The literal's own alpha() is on the 0 to 1 scale: 255 / 255 = 1. The colour made from it
  // stores 255 but reports the same 1.
  EXPECT_EQ(named.alpha(), 1);
  ColorPtr color = named.to_color();
  EXPECT_EQ(color->format.literal_text(), "RED");
  EXPECT_EQ(color->stored_alpha, 255);
  EXPECT_EQ(color->alpha(), 1);
  EXPECT_EQ(color->red(), 255);
  // The digits 0, 1, 2, 8 are each doubled, giving 0x00, 0x11 = 17, 0x22 = 34 and 0x88 = 136. With
  // the flag false the stored alpha is 136 / 255, about 0.53.
  ColorPtr hex = ColorLiteral{0, 17, 34, 136, false, "#0128"}.to_color();
  EXPECT_EQ(hex->stored_alpha, 136.0 / 255);
  EXPECT_EQ(hex->blue(), 34);
}

// Every form of a declaration's record reads back what it was made of: the value's span in
// place or kept apart (too far from the name or too long for the record), a name with
// interpolation, children, no value, and a plain-text value.
TEST(AstAccess, DeclarationsReadBackEveryForm) {
  Builder b;
  const Located<AstExpr> value{AstExpr(TrueExpr{}), SourceSpan(0, 0)};
  struct Case {
    const char* what;
    uint32_t begin, value_begin, value_end, end;
  };
  // The limits are those of 16 bits: an offset of 65535 from the declaration's start still fits,
  // 65536 does not, and a value 65536 long does not either. Reading back must not show which form
  // was used.
  const Case cases[] = {
      {"in place", 10, 13, 17, 18},
      {"value at the widest offset", 10, 10 + 65535, 10 + 65536, 10 + 65537},
      {"value too far", 10, 10 + 65536, 10 + 65537, 10 + 65538},
      {"value too long", 10, 13, 13 + 65536, 13 + 65537},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SourceSpan span(c.begin, c.end), value_span(c.value_begin, c.value_end);
    const AstStyle style(b.arena, b.plain("color"), Located<AstExpr>{value.node, value_span}, {}, span);
    EXPECT_EQ(style.name().as_plain(), "color");
    EXPECT_EQ(style.plain_name(), InternedString::intern_view("color"));
    ASSERT_TRUE(style.has_value());
    EXPECT_EQ(style.value_expression()->span, value_span);
    EXPECT_TRUE(style.value_expression()->node.is<TrueExpr>());
    EXPECT_EQ(style.value_span(), value_span);
    EXPECT_EQ(style.span(), span);
    EXPECT_TRUE(style.body().empty());
    // The value here is an expression, so there is no plain text to return, even though the name
    // is plain.
    EXPECT_EQ(style.plain_value(), std::nullopt);
  }

  const Interpolation interpolated = [&] {
    InterpolationBuffer i = b.buffer();
    i.add_string("--gap-");
    i.add_interpolation(b.one_expr());
    return i.finish();
  }();
  const AstStyle custom(b.arena, interpolated, Located<AstExpr>{value.node, SourceSpan(20, 24)}, {}, SourceSpan(10, 24));
  EXPECT_EQ(part_texts(custom.name()), Parts({"--gap-", "<expr>"}));
  // A name with an expression in it has no single interned text, so a null string is returned, and
  // callers must check for that.
  EXPECT_TRUE(custom.plain_name().is_null());
  EXPECT_EQ(custom.value_span(), SourceSpan(20, 24));

  const AstBody children = AstBody::list(b.arena, {AstStmt::make(b.arena, AstWhile{})});
  const AstStyle nested(b.arena, b.plain("font"), std::nullopt, children, SourceSpan(0, 30));
  EXPECT_FALSE(nested.has_value());
  // Without a value the span is the default one, so has_value() is what tells the two states
  // apart.
  EXPECT_EQ(nested.value_span(), SourceSpan());
  EXPECT_EQ(nested.body().size(), 1u);

  const AstStyle bare(b.arena, b.plain("font"), std::nullopt, {}, SourceSpan(0, 5));
  EXPECT_FALSE(bare.has_value());
  EXPECT_EQ(bare.value_span(), SourceSpan());
  EXPECT_FALSE(bare.value_expression().has_value());

  const char* source = "width: auto";
  const InternedString width = InternedString::intern_view("width");
  // Asked before building the plain form, which has a stricter set of inputs: a null name, as an
  // interpolated one gives, is refused.
  ASSERT_TRUE(AstStyle::holds_plain_value(width, SourceSpan(7, 11), SourceSpan(0, 11)));
  EXPECT_FALSE(AstStyle::holds_plain_value(InternedString(), SourceSpan(7, 11), SourceSpan(0, 11)));
  // Takes a pointer into the source and no length; the length follows from the value's span, 11 -
  // 7 = 4 for "auto".
  const AstStyle plain = AstStyle::with_plain_value(width, source + 7, SourceSpan(7, 11), SourceSpan(0, 11));
  EXPECT_EQ(plain.plain_value(), "auto");
  EXPECT_EQ(plain.name().as_plain(), "width");
  EXPECT_TRUE(plain.has_value());
  // A plain value counts as a value but has no expression, so code that reads values has to look
  // at plain_value() as well.
  EXPECT_FALSE(plain.value_expression().has_value());
  EXPECT_EQ(plain.value_span(), SourceSpan(7, 11));
}

// A style rule keeps a selector of one text as long as its span in place, and any other
// (with interpolation, or read from text of another length) apart; both read back the same.
TEST(AstAccess, StyleRulesReadBackEitherForm) {
  Builder b;
  const AstBody body = AstBody::list(b.arena, {AstStmt::make(b.arena, AstWhile{})});
  struct Case {
    const char* what;
    Interpolation selector;
    SourceSpan selector_span;
  };
  // ".foo " has 5 characters and its span is 8 - 3 = 5 long, so it fits in place. ".a" has 2
  // characters against a span of 9, as when something in the source was left out of the text. The
  // empty selector has length 0 on both sides.
  const Case cases[] = {
      {"in place", b.plain(".foo "), SourceSpan(3, 8)},
      {"text shorter than its span", b.plain(".a"), SourceSpan(3, 12)},
      {"with interpolation", b.one_expr(), SourceSpan(3, 7)},
      {"empty", Interpolation{}, SourceSpan(3, 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const AstRuleSet rule(b.arena, c.selector, body, c.selector_span, SourceSpan(3, 40));
    EXPECT_EQ(part_texts(rule.selector()), part_texts(c.selector));
    EXPECT_EQ(rule.selector_span(), c.selector_span);
    EXPECT_EQ(rule.span(), SourceSpan(3, 40));
    EXPECT_EQ(rule.body().size(), 1u);
  }
}

// Trees deeper than any stack allows for recursive destruction: a binary-operator chain of this
// length is built by the expression parser without recursing. Its arena frees it in one step.
constexpr int kDeep = 300000;

TEST(AstDestruction, DeepTreesGoWithTheirArena) {
  auto sheet = Rc<Stylesheet>::make();
  Arena& a = sheet->arena();
  AstExpr e = AstExpr::make(a, NumberExpr{0, Unit()});
  // Each step makes the tree so far the left operand of a new addition, so the depth grows by one
  // without recursion.
  for (int i = 0; i < kDeep; ++i) {
    e = AstExpr::make(a, BinaryOpExpr{e, BinaryOp::Plus, AstExpr::make(a, NumberExpr{1, Unit()}), false, {}});
  }
  AstStmt s = AstStmt::make(a, AstDebugRule{e, {}});
  for (int i = 0; i < kDeep; ++i) {
    // The same depth again through nested style rules, which covers statement bodies as well as
    // expressions.
    s = AstStmt::make(a, AstRuleSet(a, Interpolation::new_plain(a, "a"), AstBody::list(a, {s}), {}, {}));
  }
  sheet->set_body(AstBody::list(a, {s}), "deep.scss", false);
  // The handle lets go of the stylesheet at the end of the test. No check follows that; the test
  // passes if freeing the tree returns without exhausting the stack.
  StylesheetPtr held = std::move(sheet);
  EXPECT_EQ(held->body.size(), 1u);
}

}  // namespace
}  // namespace tovin::ast_tree_test
