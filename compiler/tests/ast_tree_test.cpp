/*
 * Checks the syntax tree's data types: text with embedded expressions, the stylesheet root that
 * indexes its leading module rules, and the tagged handles for expressions and statements. Small
 * factories build the nodes by hand, so no parser takes part, and results are compared as part
 * lists, body indices and record addresses. Handles share their records, so the later tests look
 * at pointer identity and lifetime. The last ones release very deep trees, where getting past the
 * end of the scope without a stack overflow is the real result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ast/ast.h"

namespace tovin {
namespace {

// Both limits hold at compile time: a payload stored inline that pushes a handle past its bound
// stops the build of this test.
static_assert(sizeof(AstExpr) <= 32, "an expression is a tag and a few words");
static_assert(sizeof(AstStmt) <= 24, "a statement is a tag and a shared handle");

Interpolation one_expr() {
  Interpolation i;
  i.contents.emplace_back(Located<AstExpr>{AstExpr(TrueExpr{}), SourceSpan(0, 1)});
  return i;
}

// Text parts appear verbatim and an expression as "<expr>", so a comparison shows both the text
// and where one part ends and the next begins.
std::vector<std::string> part_texts(const Interpolation& i) {
  std::vector<std::string> out;
  for (const InterpolationPart& p : i.contents) out.push_back(p.as_string() ? *p.as_string() : "<expr>");
  return out;
}

using Parts = std::vector<std::string>;

TEST(Interpolation, BuildersAppendToTheLastTextPart) {
  Interpolation i;
  EXPECT_EQ(i.as_plain(), std::string_view());  // empty: the empty text
  i.add_char('a');
  i.add_string("bc");
  // add_char takes a code point, not a byte: U+00E9 adds two UTF-8 bytes and U+1F600 adds four,
  // all to the same text part.
  i.add_char(U'\u00e9');
  i.add_char(U'\U0001F600');
  EXPECT_EQ(part_texts(i), Parts({"abc\u00e9\U0001F600"}));
  EXPECT_EQ(i.as_plain(), "abc\u00e9\U0001F600");

  i.add_interpolation(one_expr());
  i.add_char('x');  // after an expression: a new text part
  i.add_string("y");
  EXPECT_EQ(part_texts(i), Parts({"abc\u00e9\U0001F600", "<expr>", "xy"}));
  // One expression is enough to make as_plain give nullopt, while the text on either side of it
  // can still be read.
  EXPECT_EQ(i.as_plain(), std::nullopt);
  EXPECT_EQ(i.initial_plain_text(), "abc\u00e9\U0001F600");
  EXPECT_EQ(i.trailing_plain_text(), "xy");

  Interpolation s;
  s.add_string("");  // an empty interpolation gets a text part, even for no text
  EXPECT_EQ(part_texts(s), Parts({""}));
}

TEST(Interpolation, AddInterpolationKeepsPartsApart) {
  Interpolation i;
  i.add_char('a');
  // Unlike add_string, add_interpolation does not join text to text, so a caller that needs
  // as_plain to succeed afterwards must append with add_string.
  i.add_interpolation(Interpolation::new_plain("b"));
  EXPECT_EQ(part_texts(i), Parts({"a", "b"}));
  EXPECT_EQ(i.as_plain(), std::nullopt);  // two adjacent text parts are not plain
  EXPECT_EQ(i.initial_plain_text(), "a");
  EXPECT_EQ(i.trailing_plain_text(), "b");

  Interpolation empty;
  empty.add_interpolation(one_expr());
  EXPECT_EQ(part_texts(empty), Parts({"<expr>"}));
  EXPECT_EQ(empty.as_plain(), std::nullopt);
  EXPECT_EQ(empty.initial_plain_text(), "");
  EXPECT_EQ(empty.trailing_plain_text(), "");
  // Appending an interpolation without parts adds nothing, in contrast to add_string(""), which
  // gives an empty interpolation a text part.
  empty.add_interpolation(Interpolation());
  EXPECT_EQ(empty.contents.size(), 1u);
}

TEST(Interpolation, NewPlainAndInvalidCodePoints) {
  EXPECT_EQ(Interpolation::new_plain("").contents.size(), 1u);
  EXPECT_EQ(Interpolation::new_plain("").as_plain(), "");
  EXPECT_EQ(Interpolation::new_plain("x y").as_plain(), "x y");
  Interpolation i;
  // 0xD800 is a surrogate and 0x110000 is one past the last code point, so UTF-8 can encode
  // neither; each becomes one U+FFFD instead of being dropped.
  i.add_char(0xD800);
  i.add_char(0x110000);
  EXPECT_EQ(i.as_plain(), "\uFFFD\uFFFD");
}

TEST(Interpolation, HexColorText) {
  struct Case {
    std::string text;
    bool hex;
  };
  // The accepted lengths here are 3, 4, 6 and 8, in either letter case; the failing rows try the
  // neighbouring lengths 2, 5, 7 and 9 and a letter past f.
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
    EXPECT_EQ(is_hex_color_text(Interpolation::new_plain(c.text)), c.hex) << c.text;
  }
  // "ab" and "c" together spell three hex digits, but they sit in two parts, and that alone makes
  // the check fail.
  Interpolation split = Interpolation::new_plain("ab");
  split.add_interpolation(Interpolation::new_plain("c"));
  EXPECT_FALSE(is_hex_color_text(split));
  Interpolation with_expr = Interpolation::new_plain("ab");
  with_expr.add_interpolation(one_expr());
  EXPECT_FALSE(is_hex_color_text(with_expr));
}

AstStmt var_decl() { return AstVariableDecl{std::nullopt, Identifier::from_text("v"), AstExpr(), false, false, {}}; }
AstStmt loud() { return AstLoudComment{Interpolation::new_plain("/**/"), {}}; }
AstStmt silent() { return AstSilentComment{"x", {}}; }
AstStmt use() { return AstUseRule{"a", std::string("a"), {}, {}}; }
AstStmt forward() { return AstForwardRule{"b", {}, {}, {}, {}, {}, {}, {}}; }
AstStmt rule() { return AstRuleSet{Interpolation::new_plain("a"), {}, {}, {}}; }

TEST(Stylesheet, CollectsLeadingModuleRules) {
  struct Case {
    const char* name;
    std::vector<AstStmt> body;
    // Positions in the whole body, not running counts among the module rules: in the second case a
    // variable and two comments fill 0 to 2, so the uses are 3 and 4 and the forward is 5.
    std::vector<size_t> uses, forwards;
  };
  std::vector<Case> cases = {
      {"empty", {}, {}, {}},
      {"after declarations and comments", {var_decl(), loud(), silent(), use(), use(), forward()}, {3, 4}, {5}},
      {"interleaved", {forward(), silent(), use(), var_decl(), forward()}, {2}, {0, 4}},
      {"style rule first", {rule(), use(), forward()}, {}, {}},
      {"walk ends at the first other statement", {use(), rule(), use(), forward()}, {0}, {}},
  };
  for (Case& c : cases) {
    // The body is moved out of the case, hence the non-const loop variable; the name and the
    // expected indices stay readable for the checks.
    Stylesheet s(std::move(c.body), "x.scss", false);
    EXPECT_EQ(s.uses, c.uses) << c.name;
    EXPECT_EQ(s.forwards, c.forwards) << c.name;
  }
  Stylesheet css({}, "x.css", true);
  EXPECT_TRUE(css.is_plain_css);
}

TEST(Stylesheet, CopySharesRecords) {
  Stylesheet s({rule(), use()}, "x.scss", false);
  Stylesheet copy = s;
  // Equal addresses show that copying a sheet copies the handles in its body and not the rule sets
  // behind them.
  EXPECT_EQ(copy.body[0].get_if<AstRuleSet>(), s.body[0].get_if<AstRuleSet>());
  EXPECT_EQ(copy.body.size(), 2u);
  EXPECT_EQ(copy.url, s.url);
}

TEST(AstAccess, KindsAndPayloads) {
  AstExpr e = BinaryOpExpr{NumberExpr{2, Unit()}, BinaryOp::Mul, AstExpr(), false, SourceSpan(0, 5)};
  EXPECT_EQ(e.kind(), AstExpr::Kind::BinaryOp);
  ASSERT_TRUE(e.is<BinaryOpExpr>());
  EXPECT_EQ(e.get<BinaryOpExpr>().lhs.get<NumberExpr>().n.value, 2);
  EXPECT_EQ(e.get_if<VariableExpr>(), nullptr);
  // get_if looks at the outer tag alone: the left operand is a number, but the expression itself
  // is a binary operation, so the answer is null.
  EXPECT_EQ(e.get_if<NumberExpr>(), nullptr);
  AstExpr copy = e;  // copies share the record
  EXPECT_EQ(copy.get_if<BinaryOpExpr>(), e.get_if<BinaryOpExpr>());
  copy = AstExpr(TrueExpr{});
  EXPECT_EQ(copy.kind(), AstExpr::Kind::True);
  EXPECT_EQ(e.get<BinaryOpExpr>().op, BinaryOp::Mul);  // still alive through `e`

  EXPECT_EQ(AstExpr(NumberExpr{1, Unit()}).kind(), AstExpr::Kind::Number);
  EXPECT_EQ(AstExpr(VariableExpr{}).kind(), AstExpr::Kind::Variable);
  EXPECT_EQ(AstExpr(AstSupportsCondition(SupportsAnything{})).kind(), AstExpr::Kind::Supports);
  // Pins the enumerator's numeric value, so inserting a kind ahead of Variable fails here.
  EXPECT_EQ(static_cast<int>(AstExpr::Kind::Variable), 17);

  AstStmt f = AstFunctionDecl{{Identifier::from_text("f"), {}}, {}, {}};
  EXPECT_EQ(f.kind(), AstStmt::Kind::FunctionDecl);
  // share gives an owning pointer and get_if a bare one, both to the same record. Ownership is
  // what lets the record outlive `f` when `f` is overwritten below.
  std::shared_ptr<const AstFunctionDecl> held = f.share<AstFunctionDecl>();
  EXPECT_EQ(held.get(), f.get_if<AstFunctionDecl>());
  EXPECT_EQ(f.share<AstMixin>(), nullptr);
  EXPECT_EQ(static_cast<int>(AstStmt::Kind::Supports), 24);
  f = AstStmt(AstWhile{});
  EXPECT_EQ(held->name.node.as_str(), "f");  // the closure's holder keeps the record
}

// Trees deeper than any stack allows for recursive destruction; a binary-operator chain of this
// length is built by the expression parser without recursing.
constexpr int kDeep = 300000;

TEST(AstDestruction, DeepBinaryChain) {
  AstExpr e = NumberExpr{0, Unit()};
  // The tree so far moves into the left operand on each round, so the chain grows down its left
  // side, one level per step.
  for (int i = 0; i < kDeep; ++i) e = BinaryOpExpr{std::move(e), BinaryOp::Plus, NumberExpr{1, Unit()}, false, {}};
  AstExpr shared = e;  // a second holder: releasing one must not free the tree
  e = AstExpr();
  // Looks at the top node only; the deep release itself runs when `shared` goes out of scope.
  EXPECT_EQ(shared.kind(), AstExpr::Kind::BinaryOp);
}

TEST(AstDestruction, DeepNestingOfEveryHandleKind) {
  AstExpr e;
  for (int i = 0; i < kDeep; ++i) {
    // The remainder cycles through six wrappers, 50000 of each at this depth. Neighbouring levels
    // have different record types, so a destructor that unwound just one of them iteratively would
    // still recurse through the others.
    switch (i % 6) {
      case 0: e = ParenExpr{std::move(e)}; break;
      case 1: e = UnaryOpExpr{UnaryOp::Neg, std::move(e), {}}; break;
      case 2: e = ListExpr{{{std::move(e), {}}}, ListSeparator::Space, Brackets::None}; break;
      case 3: {
        Interpolation text;
        text.contents.emplace_back(Located<AstExpr>{std::move(e), {}});
        e = StringLiteral{StringExpr{std::move(text), QuoteKind::None}, {}};
        break;
      }
      case 4: {
        // The arguments live in a shared record of their own, which puts one more owner between
        // the call and the nested expression.
        auto args = std::make_shared<ArgumentInvocation>();
        args->positional.push_back(std::move(e));
        e = FunctionCallExpr{std::nullopt, Identifier::from_text("f"), std::move(args), {}};
        break;
      }
      default: e = AstSassMap{{{Located<AstExpr>{AstExpr(), {}}, std::move(e)}}}; break;
    }
  }
  std::shared_ptr<const AstSupportsCondition> c =
      std::make_shared<const AstSupportsCondition>(SupportsInterpolation{std::move(e)});
  for (int i = 0; i < kDeep; ++i) c = std::make_shared<const AstSupportsCondition>(SupportsNegation{std::move(c)});
  // The rule gets a copy of the outermost condition, which keeps the rest of the chain alive.
  // Resetting `c` then leaves the statement as the owner, so the chain is released with the
  // statement and not here.
  AstStmt s = AstSupportsRule{*c, {}, {}};
  c.reset();
  for (int i = 0; i < kDeep; ++i) s = AstRuleSet{Interpolation::new_plain("a"), {std::move(s)}, {}, {}};
  // The sheet now holds 300000 nested rules, below them 300000 negations, and below those the
  // mixed expressions, so its destruction has to cross from statements to conditions to
  // expressions.
  Stylesheet sheet({std::move(s)}, "deep.scss", false);
}

}  // namespace
}  // namespace tovin
