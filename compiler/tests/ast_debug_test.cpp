/*
 * Compares the debug text of expressions, statements and a whole stylesheet with exact expected
 * strings. Two functions build lists of cases by hand, rendering each node as it is added, and two
 * parameterized suites then run one string comparison per case. Small helpers come in pairs, one
 * making a node and one its expected text, and both must be given the same offsets. No source is
 * parsed, so the offsets are just numbers chosen to tell one span from another. Two separate tests
 * cover the order of named arguments and the stylesheet record.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ast/ast.h"

namespace tovin {
namespace {

// Works for any type whose write_debug takes a string to write into, which lets the same helper
// render expressions, statements, colors, argument lists and stylesheets.
template <class T>
std::string dbg(const T& v) {
  std::string out;
  v.write_debug(out);
  return out;
}

// Spells the span out by hand instead of calling dbg, so the expected side does not depend on the
// printer being tested. For example, sp(3, 4) gives "SourceSpan { begin: 3, end: 4 }".
std::string sp(uint32_t b, uint32_t e) {
  return "SourceSpan { begin: " + std::to_string(b) + ", end: " + std::to_string(e) + " }";
}

Located<Identifier> lid(std::string_view name, uint32_t b, uint32_t e) {
  return {Identifier::from_text(name), SourceSpan(b, e)};
}
// Inserts the name exactly as given, with no escaping and no change of underscores. Callers must
// therefore pass the spelling that is printed: the node made from "a_b" is matched by the text for
// "a-b".
std::string lid_text(std::string_view name, uint32_t b, uint32_t e) {
  return "Located { node: Identifier(\"" + std::string(name) + "\"), span: " + sp(b, e) + " }";
}

// With the default unit the number prints "unit: None", which many expected strings below spell
// out.
AstExpr num(double v, Unit unit = Unit()) { return NumberExpr{v, unit}; }

// The offsets belong to the name, as the variable itself has no span of its own. The namespace is
// left absent, and var_text relies on that by ending in "namespace: None".
AstExpr var(std::string_view name, uint32_t b, uint32_t e) { return VariableExpr{lid(name, b, e), std::nullopt}; }
std::string var_text(std::string_view name, uint32_t b, uint32_t e) {
  return "Variable { name: " + lid_text(name, b, e) + ", namespace: None }";
}

// Mixes literal text with an expression, and puts a quote in the text so that escaping is covered
// too. The inner interpolation is merged into the outer one: its expression becomes the second
// element of a flat list, not a nested interpolation.
Interpolation interp_with_var() {
  Interpolation i = Interpolation::new_plain("a\"b");
  Interpolation expr;
  expr.contents.emplace_back(Located<AstExpr>{var("x", 4, 6), SourceSpan(2, 7)});
  i.add_interpolation(std::move(expr));
  return i;
}
// The quote inside the text is expected with a backslash before it, hence the doubled escapes in
// this literal. The offsets 4, 6, 2 and 7 repeat those of interp_with_var and must change along
// with them.
const std::string kInterpWithVarText = "Interpolation { contents: [String(\"a\\\"b\"), Expr(Located { node: " +
                                       var_text("x", 4, 6) + ", span: " + sp(2, 7) + " })] }";

// Has one positional and one named argument but neither kind of rest, so the absent fields print
// as None. The result is used both for a function call and for the ternary form.
ArgumentInvocation args_with_named() {
  ArgumentInvocation a;
  a.positional.push_back(num(1));
  a.named.emplace(Identifier::from_text("b"), AstExpr(TrueExpr{}));
  a.span = SourceSpan(10, 20);
  return a;
}
// Named arguments print as "name: value" pairs in braces, unlike the bracketed positional list.
// This text must stay in step with args_with_named, including its span of 10 to 20.
const std::string kArgsWithNamedText =
    "ArgumentInvocation { positional: [Number { n: Number( 1 ), unit: None }], named: {Identifier(\"b\"): True}, "
    "rest: None, keyword_rest: None, span: " + sp(10, 20) + " }";

// Holds finished text instead of a node, so expressions and statements can share one case type.
// The name becomes part of the test name, so it must be unique within its list and keep to
// letters, digits and underscores.
struct DebugCase {
  std::string name;
  std::string actual;
  std::string expected;
};

// GoogleTest finds this overload by argument lookup and shows the case name as the parameter;
// without it, the raw bytes of the struct would be printed.
void PrintTo(const DebugCase& c, std::ostream* os) { *os << c.name; }

std::vector<DebugCase> expression_cases() {
  std::vector<DebugCase> cases;
  // Renders the node at once, so the temporaries passed in need not outlive the call. Taking an
  // AstExpr lets each case pass a concrete node, which is converted on the way in.
  auto add = [&](std::string name, const AstExpr& e, std::string expected) {
    cases.push_back({std::move(name), dbg(e), std::move(expected)});
  };
  add("True", TrueExpr{}, "True");
  add("False", FalseExpr{}, "False");
  // A default-constructed expression is the null value. Other cases use it as a filler, and an
  // explicit NullExpr prints the same text.
  add("Null", AstExpr(), "Null");
  add("ParentSelector", ParentSelectorExpr{}, "ParentSelector");
  add("Number", num(1.5, Unit(Unit::Tag::Px)), "Number { n: Number( 1.5 ), unit: Px }");
  // The namespace comes earlier by offset, 3 to 4 against 5 to 9, yet the record takes and prints
  // the name first. The underscore in "a_b" is expected back as a hyphen.
  add("NamespacedVariable", VariableExpr{lid("a_b", 5, 9), lid("m", 3, 4)},
      "Variable { name: " + lid_text("a-b", 5, 9) + ", namespace: Some(" + lid_text("m", 3, 4) + ") }");
  add("String", StringLiteral{StringExpr{interp_with_var(), QuoteKind::Quoted}, SourceSpan(0, 8)},
      "String(StringExpr(" + kInterpWithVarText + ", Quoted), " + sp(0, 8) + ")");
  // The flag that permits a slash is set to true by hand, so its printed value can be seen to come
  // from the node.
  add("SlashDivision", BinaryOpExpr{num(1), BinaryOp::Div, num(2), true, SourceSpan(0, 3)},
      "BinaryOp(BinaryOpExpr { lhs: Number { n: Number( 1 ), unit: None }, op: Div, "
      "rhs: Number { n: Number( 2 ), unit: None }, allows_slash: true, span: " + sp(0, 3) + " })");
  // Unary operations print their parts by position, without field names, whereas binary operations
  // print a named record.
  add("UnaryNot", UnaryOpExpr{UnaryOp::Not, TrueExpr{}, SourceSpan(0, 8)},
      "UnaryOp(Not, True, " + sp(0, 8) + ")");
  add("Paren", ParenExpr{UnaryOpExpr{UnaryOp::Neg, num(2), SourceSpan(1, 3)}},
      "Paren(UnaryOp(Neg, Number { n: Number( 2 ), unit: None }, " + sp(1, 3) + "))");
  // Elements carry their own spans, but the list has none, so the record ends with the separator
  // and brackets.
  add("BracketedList",
      ListExpr{{{TrueExpr{}, SourceSpan(1, 5)}, {FalseExpr{}, SourceSpan(7, 12)}}, ListSeparator::Comma,
               Brackets::Bracketed},
      "List(ListExpr { elems: [Located { node: True, span: " + sp(1, 5) + " }, Located { node: False, span: " +
          sp(7, 12) + " }], separator: Comma, brackets: Bracketed })");
  // Only the keys have spans; the values print bare. Each entry is a parenthesized pair, and pairs
  // keep the order in which they were written.
  add("Map",
      AstSassMap{{{Located<AstExpr>{var("k", 1, 3), SourceSpan(1, 3)}, num(2)},
                  {Located<AstExpr>{NullExpr{}, SourceSpan(8, 12)}, TrueExpr{}}}},
      "Map(AstSassMap([(Located { node: " + var_text("k", 1, 3) + ", span: " + sp(1, 3) +
          " }, Number { n: Number( 2 ), unit: None }), (Located { node: Null, span: " + sp(8, 12) +
          " }, True)]))");
  // The arguments are held through a shared pointer, but the text shows the record it points to,
  // with no sign of the pointer.
  add("NamespacedCall",
      FunctionCallExpr{lid("m", 0, 1), Identifier::from_text("f"),
                       std::make_shared<const ArgumentInvocation>(args_with_named()), SourceSpan(0, 20)},
      "FunctionCall(FunctionCallExpr { namespace: Some(" + lid_text("m", 0, 1) + "), name: Identifier(\"f\"), " +
          "arguments: " + kArgsWithNamedText + ", span: " + sp(0, 20) + " })");
  add("If", Ternary{args_with_named()}, "If(Ternary(" + kArgsWithNamedText + "))");
  {
    // Complements the earlier argument list: positional and named are empty while both rest fields
    // are set, so they print as Some.
    ArgumentInvocation rest_args;
    rest_args.rest = var("r", 5, 7);
    rest_args.keyword_rest = var("k", 9, 11);
    rest_args.span = SourceSpan(4, 16);
    add("InterpolatedFunction",
        InterpolatedFunction{Interpolation::new_plain("foo"), std::move(rest_args), SourceSpan(0, 16)},
        "InterpolatedFunction(InterpolatedFunction { name: Interpolation { contents: [String(\"foo\")] }, "
        "arguments: ArgumentInvocation { positional: [], named: {}, rest: Some(" + var_text("r", 5, 7) +
            "), keyword_rest: Some(" + var_text("k", 9, 11) + "), span: " + sp(4, 16) + " }, span: " + sp(0, 16) +
            " })");
  }
  add("Clamp", CalculationExpr{CalculationName::Clamp, {num(1), num(2), num(3)}},
      "Calculation { name: Clamp, args: [Number { n: Number( 1 ), unit: None }, Number { n: Number( 2 ), unit: "
      "None }, Number { n: Number( 3 ), unit: None }] }");
  {
    // Built from the inside out, because negation and operation refer to their operands through
    // shared pointers to finished, constant conditions.
    auto anything = std::make_shared<const AstSupportsCondition>(SupportsAnything{Interpolation::new_plain("x")});
    auto negation = std::make_shared<const AstSupportsCondition>(SupportsNegation{anything});
    auto declaration = std::make_shared<const AstSupportsCondition>(SupportsDeclaration{var("a", 1, 3), num(1)});
    add("SupportsOperation", AstSupportsCondition(SupportsOperation{negation, "and", declaration}),
        "Supports(Operation { left: Negation(Anything { contents: Interpolation { contents: [String(\"x\")] } }), "
        "operator: Some(\"and\"), right: Declaration { name: " + var_text("a", 1, 3) +
            ", value: Number { n: Number( 1 ), unit: None } } })");
    add("SupportsFunction",
        AstSupportsCondition(SupportsFunction{Interpolation::new_plain("selector"), Interpolation::new_plain("a")}),
        "Supports(Function { name: Interpolation { contents: [String(\"selector\")] }, args: Interpolation { "
        "contents: [String(\"a\")] } })");
    add("SupportsInterpolation", AstSupportsCondition(SupportsInterpolation{var("c", 2, 4)}),
        "Supports(Interpolation(" + var_text("c", 2, 4) + "))");
  }
  {
    // The inner text comes from the color's own write_debug, so this case checks the "Color( )"
    // wrapper and that the pointer is followed, not how a color is spelled.
    ColorPtr red = ColorPtr::make(Rgb{255, 0, 0}, 1.0, ColorFormat::literal("red"));
    add("Color", AstExpr(red), "Color(" + dbg(*red) + ")");
  }
  return cases;
}

// Adds nothing to the base class; a type of its own gives expressions a separate suite, with a
// separate list of cases.
class ExprDebug : public ::testing::TestWithParam<DebugCase> {};
TEST_P(ExprDebug, Text) { EXPECT_EQ(GetParam().actual, GetParam().expected); }
// The lambda names each test after its case instead of its index, so a failure reads as
// Ast/ExprDebug.Text/True.
INSTANTIATE_TEST_SUITE_P(Ast, ExprDebug, ::testing::ValuesIn(expression_cases()),
                         [](const auto& info) { return info.param.name; });

std::vector<DebugCase> statement_cases() {
  std::vector<DebugCase> cases;
  auto add = [&](std::string name, const AstStmt& s, std::string expected) {
    cases.push_back({std::move(name), dbg(s), std::move(expected)});
  };
  // Expected text for the statement that the lambda below builds. It serves as a small body,
  // showing that nested statements are printed in full; the two must be changed together.
  const std::string warn_text = "Warn(AstWarn { value: Null, span: " + sp(3, 4) + " })";
  auto warn = [] { return AstStmt(AstWarn{AstExpr(), SourceSpan(3, 4)}); };

  // The two flags are given different values, so printing one in place of the other would be
  // noticed.
  add("VariableDecl",
      AstVariableDecl{std::nullopt, Identifier::from_text("x"), num(1), true, false, SourceSpan(0, 10)},
      "VariableDecl(AstVariableDecl { namespace: None, name: Identifier(\"x\"), value: Number { n: Number( 1 ), "
      "unit: None }, is_guarded: true, is_global: false, span: " + sp(0, 10) + " })");
  // The else branch is present but empty, which prints as "Some([])"; an absent one would be None.
  add("IfElse", AstIf{{AstIfClause{TrueExpr{}, {warn()}}}, AstBody{}},
      "If(AstIf { if_clauses: [AstIfClause { condition: True, body: [" + warn_text + "] }], else_clause: Some([]) })");
  add("For",
      AstFor{lid("i", 5, 7), {num(1), SourceSpan(13, 14)}, {num(3), SourceSpan(18, 19)}, true, {}},
      "For(AstFor { variable: " + lid_text("i", 5, 7) + ", from: Located { node: Number { n: Number( 1 ), unit: "
      "None }, span: " + sp(13, 14) + " }, to: Located { node: Number { n: Number( 3 ), unit: None }, span: " +
          sp(18, 19) + " }, is_exclusive: true, body: [] })");
  add("Return", AstReturn{FalseExpr{}, SourceSpan(0, 13)},
      "Return(AstReturn { val: False, span: " + sp(0, 13) + " })");
  // The selector has its own span, 0 to 2, inside the 0 to 12 of the whole rule. Different ends
  // keep the two fields from being confused.
  add("RuleSet", AstRuleSet{Interpolation::new_plain(".a"), {warn()}, SourceSpan(0, 2), SourceSpan(0, 12)},
      "RuleSet(AstRuleSet { selector: Interpolation { contents: [String(\".a\")] }, body: [" + warn_text +
          "], selector_span: " + sp(0, 2) + ", span: " + sp(0, 12) + " })");
  // The value is present although it is null, so it prints as Some around a located Null.
  add("NestedProperty",
      AstStyle{Interpolation::new_plain("font"), Located<AstExpr>{NullExpr{}, SourceSpan(6, 10)}, {}, SourceSpan(0, 12)},
      "Style(AstStyle { name: Interpolation { contents: [String(\"font\")] }, value: Some(Located { node: Null, "
      "span: " + sp(6, 10) + " }), body: [], span: " + sp(0, 12) + " })");
  add("Each",
      AstEach{{Identifier::from_text("k"), Identifier::from_text("v")}, var("m", 14, 16), {}},
      "Each(AstEach { variables: [Identifier(\"k\"), Identifier(\"v\")], list: " + var_text("m", 14, 16) +
          ", body: [] })");
  add("Media", AstMedia{Interpolation::new_plain("print"), SourceSpan(7, 12), {}, SourceSpan(0, 15)},
      "Media(AstMedia { query: Interpolation { contents: [String(\"print\")] }, query_span: " + sp(7, 12) +
          ", body: [], span: " + sp(0, 15) + " })");
  {
    // The argument's default is present and is the null value, which prints as "Some(Null)". An
    // argument with no default, as in the mixin case below, prints None instead.
    ArgumentDeclaration using_args{{Argument{Identifier::from_text("x"), AstExpr()}}, Identifier::from_text("rest")};
    auto block = std::make_shared<const AstContentBlock>(AstContentBlock{std::move(using_args), {warn()}});
    // Both include cases copy this list. Its span is set to the empty range 11 to 11, and the
    // second case keeps that range even though its own name ends at 10.
    ArgumentInvocation no_args;
    no_args.span = SourceSpan(11, 11);
    add("IncludeWithContent", AstInclude{lid("m", 9, 10), lid("b", 11, 12), no_args, block, SourceSpan(0, 30)},
        "Include(AstInclude { namespace: Some(" + lid_text("m", 9, 10) + "), name: " + lid_text("b", 11, 12) +
            ", args: ArgumentInvocation { positional: [], named: {}, rest: None, keyword_rest: None, span: " +
            sp(11, 11) + " }, content: Some(AstContentBlock { args: ArgumentDeclaration { args: [Argument { name: "
            "Identifier(\"x\"), default: Some(Null) }], rest: Some(Identifier(\"rest\")) }, body: [" +
            warn_text + "] }), span: " + sp(0, 30) + " })");
    // A null content pointer prints as None, while the pointer set in the previous case prints as
    // Some around the block itself.
    add("IncludeWithoutContent", AstInclude{std::nullopt, lid("b", 9, 10), no_args, nullptr, SourceSpan(0, 10)},
        "Include(AstInclude { namespace: None, name: " + lid_text("b", 9, 10) +
            ", args: ArgumentInvocation { positional: [], named: {}, rest: None, keyword_rest: None, span: " +
            sp(11, 11) + " }, content: None, span: " + sp(0, 10) + " })");
  }
  add("While", AstWhile{FalseExpr{}, {}}, "While(AstWhile { condition: False, body: [] })");
  add("LoudComment", AstLoudComment{Interpolation::new_plain("/* a */"), SourceSpan(0, 7)},
      "LoudComment(AstLoudComment { text: Interpolation { contents: [String(\"/* a */\")] }, span: " + sp(0, 7) +
          " })");
  // The text holds a real tab, which is expected as a backslash and a "t"; the leading space stays
  // as it is.
  add("SilentComment", AstSilentComment{" note\t", SourceSpan(0, 8)},
      "SilentComment(AstSilentComment { text: \" note\\t\", span: " + sp(0, 8) + " })");
  add("FunctionDecl",
      AstFunctionDecl{lid("f", 10, 11), ArgumentDeclaration{}, {AstStmt(AstReturn{TrueExpr{}, SourceSpan(15, 27)})}},
      "FunctionDecl(AstFunctionDecl { name: " + lid_text("f", 10, 11) +
          ", arguments: ArgumentDeclaration { args: [], rest: None }, body: [Return(AstReturn { val: True, span: " +
          sp(15, 27) + " })] })");
  // The content flag is passed in explicitly. The default argument list inside the body prints a
  // span of 0 to 0, the value a span has when none is assigned.
  add("Mixin",
      AstMixin{Identifier::from_text("m"), ArgumentDeclaration{{Argument{Identifier::from_text("a"), std::nullopt}}, std::nullopt},
               {AstStmt(AstContentRule{ArgumentInvocation{}})}, true},
      "Mixin(AstMixin { name: Identifier(\"m\"), args: ArgumentDeclaration { args: [Argument { name: "
      "Identifier(\"a\"), default: None }], rest: None }, body: [ContentRule(AstContentRule { args: "
      "ArgumentInvocation { positional: [], named: {}, rest: None, keyword_rest: None, span: " + sp(0, 0) +
          " } })], has_content: true })");
  add("ErrorRule", AstErrorRule{num(1), SourceSpan(0, 8)},
      "ErrorRule(AstErrorRule { value: Number { n: Number( 1 ), unit: None }, span: " + sp(0, 8) + " })");
  add("Debug", AstDebugRule{TrueExpr{}, SourceSpan(0, 11)},
      "Debug(AstDebugRule { value: True, span: " + sp(0, 11) + " })");
  // With no block the body is None. The next case has an empty block, which must print as
  // "Some([])", so the two forms stay distinguishable.
  add("UnknownAtRuleWithoutBlock",
      AstUnknownAtRule{Interpolation::new_plain("foo"), std::nullopt, std::nullopt, SourceSpan(0, 4)},
      "UnknownAtRule(AstUnknownAtRule { name: Interpolation { contents: [String(\"foo\")] }, value: None, body: "
      "None, span: " + sp(0, 4) + " })");
  add("UnknownAtRuleWithBlock",
      AstUnknownAtRule{Interpolation::new_plain("foo"), Interpolation::new_plain("bar"), AstBody{}, SourceSpan(0, 12)},
      "UnknownAtRule(AstUnknownAtRule { name: Interpolation { contents: [String(\"foo\")] }, value: "
      "Some(Interpolation { contents: [String(\"bar\")] }), body: Some([]), span: " + sp(0, 12) + " })");
  add("Extend", AstExtendRule{Interpolation::new_plain(".b"), true, SourceSpan(0, 20)},
      "Extend(AstExtendRule { value: Interpolation { contents: [String(\".b\")] }, is_optional: true, span: " +
          sp(0, 20) + " })");
  // The body comes before the query.
  add("AtRootRule",
      AstAtRootRule{{warn()}, Located<Interpolation>{Interpolation::new_plain("(without: media)"), SourceSpan(9, 25)},
                    SourceSpan(0, 30)},
      "AtRootRule(AstAtRootRule { body: [" + warn_text + "], query: Some(Located { node: Interpolation { contents: "
      "[String(\"(without: media)\")] }, span: " + sp(9, 25) + " }), span: " + sp(0, 30) + " })");
  // One rule can mix both kinds of import, each tagged Sass or Plain in the text. The plain URL
  // keeps its quotes as part of the interpolation, so they appear escaped, while the Sass URL is
  // stored without any.
  add("ImportRule",
      AstImportRule{{AstSassImport{"a", SourceSpan(8, 11)},
                     AstPlainCssImport{Interpolation::new_plain("\"b.css\""), Interpolation::new_plain("print"),
                                       SourceSpan(13, 26)}}},
      "ImportRule(AstImportRule { imports: [Sass(AstSassImport { url: \"a\", span: " + sp(8, 11) +
          " }), Plain(AstPlainCssImport { url: Interpolation { contents: [String(\"\\\"b.css\\\"\")] }, modifiers: "
          "Some(Interpolation { contents: [String(\"print\")] }), span: " + sp(13, 26) + " })] })");
  {
    // Shared by the two cases below, each of which copies it, so the one expected text fits both.
    std::vector<ConfiguredVariable> config{
        ConfiguredVariable{lid("x", 16, 18), Located<AstExpr>{num(1), SourceSpan(20, 21)}, false}};
    const std::string config_text = "[ConfiguredVariable { name: " + lid_text("x", 16, 18) +
                                    ", expr: Located { node: Number { n: Number( 1 ), unit: None }, span: " +
                                    sp(20, 21) + " }, is_guarded: false }]";
    add("Use", AstUseRule{"sass:math", std::string("math"), config, SourceSpan(0, 30)},
        "Use(AstUseRule { url: \"sass:math\", namespace: Some(\"math\"), configuration: " + config_text +
            ", span: " + sp(0, 30) + " })");
    // Identifiers in a set print in insertion order, "c" before "b", not alphabetically. An empty
    // set prints as "Some({})", which differs from an absent one.
    add("Forward",
        AstForwardRule{"a", IdentifierSet{Identifier::from_text("c"), Identifier::from_text("b")}, IdentifierSet{},
                       std::nullopt, std::nullopt, std::string("p-"), config, SourceSpan(0, 40)},
        "Forward(AstForwardRule { url: \"a\", shown_mixins_and_functions: Some({Identifier(\"c\"), "
        "Identifier(\"b\")}), shown_variables: Some({}), hidden_mixins_and_functions: None, hidden_variables: "
        "None, prefix: Some(\"p-\"), configuration: " + config_text + ", span: " + sp(0, 40) + " })");
  }
  // As part of this rule the condition prints bare; used as an expression, the same type is
  // wrapped in another "Supports( )".
  add("Supports",
      AstSupportsRule{AstSupportsCondition(SupportsAnything{Interpolation::new_plain("(a: b)")}), {}, SourceSpan(0, 20)},
      "Supports(AstSupportsRule { condition: Anything { contents: Interpolation { contents: [String(\"(a: b)\")] } "
      "}, body: [], span: " + sp(0, 20) + " })");
  return cases;
}

// Kept apart from the expression suite so that each runs only its own cases, though both compare
// the same two strings.
class StmtDebug : public ::testing::TestWithParam<DebugCase> {};
TEST_P(StmtDebug, Text) { EXPECT_EQ(GetParam().actual, GetParam().expected); }
INSTANTIATE_TEST_SUITE_P(Ast, StmtDebug, ::testing::ValuesIn(statement_cases()),
                         [](const auto& info) { return info.param.name; });

TEST(AstDebug, NamedArgumentsKeepSourceOrder) {
  // "ast-order-early" is interned first, but written second.
  Identifier early = Identifier::from_text("ast-order-early");
  Identifier late = Identifier::from_text("ast-order-late");
  ArgumentInvocation a;
  a.named.emplace(late, AstExpr(TrueExpr{}));
  a.named.emplace(early, AstExpr(FalseExpr{}));
  // Checks the container's own iteration before the text, so a failure shows whether the order was
  // lost in storage or in printing.
  EXPECT_EQ(a.named.begin()->first, late);
  EXPECT_EQ(dbg(a), "ArgumentInvocation { positional: [], named: {Identifier(\"ast-order-late\"): True, "
                    "Identifier(\"ast-order-early\"): False}, rest: None, keyword_rest: None, span: " +
                        sp(0, 0) + " }");
}

// The constructor is given only the body, the URL and the plain CSS flag. The list of uses is
// derived from the body: its one statement is a use rule at index 0, hence "uses: [0]", and
// forwards stays empty.
TEST(AstDebug, StylesheetRecord) {
  std::vector<AstStmt> body;
  body.push_back(AstUseRule{"a", std::string("a"), {}, SourceSpan(1, 9)});
  Stylesheet s(std::move(body), "/x/y.scss", false);
  EXPECT_EQ(dbg(s), "Stylesheet { body: [Use(AstUseRule { url: \"a\", namespace: Some(\"a\"), configuration: [], "
                    "span: " + sp(1, 9) + " })], url: \"/x/y.scss\", uses: [0], forwards: [], is_plain_css: false }");
}

}  // namespace
}  // namespace tovin
