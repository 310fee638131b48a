/*
 * Checks the exact debug text that syntax tree records write, from single literals up to a whole
 * stylesheet. Small trees are built in one shared arena and written out at once, so a case is just
 * a name and two strings, the actual text and the expected one, and two parameterized suites
 * compare them. Several helpers come in pairs, one building a node and its partner spelling the
 * text that node should give, so both must be passed the same names and offsets. Separate tests at
 * the end cover the order of named arguments, very long operator chains and the stylesheet record.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ast/ast.h"
#include "value/color.h"

namespace tovin::ast_debug_test {
namespace {

// Works for whatever has a write_debug member that takes a string to write into, which lets
// expressions, statements, argument records, conditions, colours and stylesheets share it.
template <class T>
std::string dbg(const T& v) {
  std::string out;
  v.write_debug(out);
  return out;
}

// Every tree of these tests lives in one arena for the whole run.
Arena& arena() {
  // Made on the first call and never deleted, so handles stay valid until the process ends,
  // whichever test or case builder asks first.
  static Arena* a = new Arena();
  return *a;
}
// Lets a case pass its record as a braced temporary and get back a handle to what the shared arena
// holds. Kinds without a payload, such as TrueExpr, convert to AstExpr by themselves and need no
// call to this.
template <class R>
AstExpr ex(const R& record) {
  return AstExpr::make(arena(), record);
}
template <class R>
AstStmt st(const R& record) {
  return AstStmt::make(arena(), record);
}
template <class T>
ArenaList<T> list(std::initializer_list<T> elements) {
  return arena().list(elements);
}
// A braced list of statements also fits the template above, and the non-template overload wins
// that tie. So list({warn()}) gives an AstBody, while a braced list of expressions gives an
// ArenaList.
AstBody list(std::initializer_list<AstStmt> statements) { return AstBody::list(arena(), statements); }
Interpolation plain(std::string_view text) { return Interpolation::new_plain(arena(), text); }

// Spells a span as the records print it: sp(2, 7) gives "SourceSpan { begin: 2, end: 7 }".
std::string sp(uint32_t b, uint32_t e) {
  return "SourceSpan { begin: " + std::to_string(b) + ", end: " + std::to_string(e) + " }";
}

Located<Identifier> lid(std::string_view name, uint32_t b, uint32_t e) {
  return {Identifier::from_text(name), SourceSpan(b, e)};
}
// Takes the name as it should be printed, not as it was written in source: an identifier built by
// lid from "a_b" is expected here as "a-b". Nothing is escaped, so a name with a quote in it would
// not match.
std::string lid_text(std::string_view name, uint32_t b, uint32_t e) {
  return "Located { node: Identifier(\"" + std::string(name) + "\"), span: " + sp(b, e) + " }";
}

// Left without a unit, the number prints "unit: None".
AstExpr num(double v, Unit unit = Unit()) { return ex(NumberExpr{v, unit}); }

AstExpr var(std::string_view name, uint32_t b, uint32_t e) { return ex(VariableExpr{lid(name, b, e), std::nullopt}); }
// Partner of var, which passes no namespace; a namespaced variable has to be spelled out by hand,
// as the NamespacedVariable case does.
std::string var_text(std::string_view name, uint32_t b, uint32_t e) {
  return "Variable { name: " + lid_text(name, b, e) + ", namespace: None }";
}

// Gives a text part followed by an expression part. The text holds a quote so that escaping is
// exercised, and the expression's span 2 to 7 is wider than the variable's 4 to 6, so mixing up
// the two spans would show. The scratch is gone once this returns, so the finished interpolation
// must not depend on it.
Interpolation interp_with_var() {
  InterpolationScratch scratch;
  InterpolationBuffer i(arena(), scratch);
  i.add_string("a\"b");
  i.add_expr(Located<AstExpr>{var("x", 4, 6), SourceSpan(2, 7)});
  return i.finish();
}
// The text part is the three characters a, quote, b; the debug text puts a backslash before the
// quote, hence the doubled escapes in this literal.
const std::string kInterpWithVarText = "Interpolation { contents: [String(\"a\\\"b\"), Expr(Located { node: " +
                                       var_text("x", 4, 6) + ", span: " + sp(2, 7) + " })] }";

// One positional and one named argument, with both rest fields left at their defaults so that they
// print as None. The span 10 to 20 is repeated in the expected text below.
ArgumentInvocation args_with_named() {
  ArgumentInvocation a;
  a.positional = list({num(1)});
  a.named = list({std::pair<Identifier, AstExpr>(Identifier::from_text("b"), AstExpr(TrueExpr{}))});
  a.span = SourceSpan(10, 20);
  return a;
}
// Positional arguments print as a list in square brackets, and named ones as "name: value" pairs
// in braces.
const std::string kArgsWithNamedText =
    "ArgumentInvocation { positional: [Number { n: Number( 1 ), unit: None }], named: {Identifier(\"b\"): True}, "
    "rest: None, keyword_rest: None, span: " + sp(10, 20) + " }";

// Holds finished strings rather than a tree, so the comparison needs nothing from the nodes. The
// name becomes part of the gtest name: it must be unique within its suite and use only letters,
// digits and underscores.
struct DebugCase {
  std::string name;
  std::string actual;
  std::string expected;
};

// Found by gtest through the type's namespace. Without it gtest would describe the parameter by
// its raw bytes.
void PrintTo(const DebugCase& c, std::ostream* os) { *os << c.name; }

// Called by gtest when it registers the suite, before the tests run, so every text here is already
// written by then. A new kind of expression needs one more add call with its full expected text.
std::vector<DebugCase> expression_cases() {
  std::vector<DebugCase> cases;
  // The text is written inside this call, so locals used to build the expression may change or go
  // away afterwards.
  auto add = [&](std::string name, const AstExpr& e, std::string expected) {
    cases.push_back({std::move(name), dbg(e), std::move(expected)});
  };
  add("True", TrueExpr{}, "True");
  add("False", FalseExpr{}, "False");
  // A default-constructed expression is the null expression, not an empty handle; later cases use
  // AstExpr() and NullExpr{} for the same text.
  add("Null", AstExpr(), "Null");
  add("ParentSelector", ParentSelectorExpr{}, "ParentSelector");
  add("Number", num(1.5, Unit(Unit::Tag::Px)), "Number { n: Number( 1.5 ), unit: Px }");
  // Built from "a_b" but expected as "a-b", since identifiers treat underscore and hyphen as one.
  // The span still covers the source text, 5 to 9.
  add("NamespacedVariable", ex(VariableExpr{lid("a_b", 5, 9), lid("m", 3, 4)}),
      "Variable { name: " + lid_text("a-b", 5, 9) + ", namespace: Some(" + lid_text("m", 3, 4) + ") }");
  // The quote kind prints inside StringExpr, while the literal's own span follows outside it,
  // without a field name.
  add("String", ex(StringLiteral{StringExpr{interp_with_var(), QuoteKind::Quoted}, SourceSpan(0, 8)}),
      "String(StringExpr(" + kInterpWithVarText + ", Quoted), " + sp(0, 8) + ")");
  // The flag after the right operand is allows_slash, set here so that the case shows it printed
  // as true; the long-chain test also covers false.
  add("SlashDivision", ex(BinaryOpExpr{num(1), BinaryOp::Div, num(2), true, SourceSpan(0, 3)}),
      "BinaryOp(BinaryOpExpr { lhs: Number { n: Number( 1 ), unit: None }, op: Div, "
      "rhs: Number { n: Number( 2 ), unit: None }, allows_slash: true, span: " + sp(0, 3) + " })");
  add("UnaryNot", ex(UnaryOpExpr{UnaryOp::Not, TrueExpr{}, SourceSpan(0, 8)}),
      "UnaryOp(Not, True, " + sp(0, 8) + ")");
  add("Paren", ex(ParenExpr{ex(UnaryOpExpr{UnaryOp::Neg, num(2), SourceSpan(1, 3)})}),
      "Paren(UnaryOp(Neg, Number { n: Number( 2 ), unit: None }, " + sp(1, 3) + "))");
  // The element type is given explicitly because nested braces leave the compiler nothing to
  // deduce it from.
  add("BracketedList",
      ex(ListExpr{list<Located<AstExpr>>({{TrueExpr{}, SourceSpan(1, 5)}, {FalseExpr{}, SourceSpan(7, 12)}}),
                  ListSeparator::Comma, Brackets::Bracketed}),
      "List(ListExpr { elems: [Located { node: True, span: " + sp(1, 5) + " }, Located { node: False, span: " +
          sp(7, 12) + " }], separator: Comma, brackets: Bracketed })");
  // A key carries a span and a value does not, so an entry prints as a pair of a Located record
  // and a bare expression. The null key shows that null is allowed to stand there.
  add("Map",
      ex(AstSassMap{list<std::pair<Located<AstExpr>, AstExpr>>(
          {{Located<AstExpr>{var("k", 1, 3), SourceSpan(1, 3)}, num(2)},
           {Located<AstExpr>{NullExpr{}, SourceSpan(8, 12)}, TrueExpr{}}})}),
      "Map(AstSassMap([(Located { node: " + var_text("k", 1, 3) + ", span: " + sp(1, 3) +
          " }, Number { n: Number( 2 ), unit: None }), (Located { node: Null, span: " + sp(8, 12) +
          " }, True)]))");
  // The call refers to its arguments through a pointer into the arena, yet they must print as the
  // record itself, with no trace of the indirection.
  add("NamespacedCall",
      ex(FunctionCallExpr{lid("m", 0, 1), Identifier::from_text("f"), arena().make<ArgumentInvocation>(args_with_named()),
                          SourceSpan(0, 20)}),
      "FunctionCall(FunctionCallExpr { namespace: Some(" + lid_text("m", 0, 1) + "), name: Identifier(\"f\"), " +
          "arguments: " + kArgsWithNamedText + ", span: " + sp(0, 20) + " })");
  // Takes the same argument record as the call above, but by value, and prints it in the same
  // form.
  add("If", ex(Ternary{args_with_named()}), "If(Ternary(" + kArgsWithNamedText + "))");
  {
    // The counterpart of args_with_named: empty lists, printed as [] and {}, and both rest fields
    // set. Two different variables are used so that swapping the fields would fail.
    ArgumentInvocation rest_args;
    rest_args.rest = var("r", 5, 7);
    rest_args.keyword_rest = var("k", 9, 11);
    rest_args.span = SourceSpan(4, 16);
    add("InterpolatedFunction",
        ex(InterpolatedFunction{plain("foo"), rest_args, SourceSpan(0, 16)}),
        "InterpolatedFunction(InterpolatedFunction { name: Interpolation { contents: [String(\"foo\")] }, "
        "arguments: ArgumentInvocation { positional: [], named: {}, rest: Some(" + var_text("r", 5, 7) +
            "), keyword_rest: Some(" + var_text("k", 9, 11) + "), span: " + sp(4, 16) + " }, span: " + sp(0, 16) +
            " })");
  }
  // The span given here does not appear in the expected text: a calculation prints just its name
  // and arguments.
  add("Clamp", ex(CalculationExpr{CalculationName::Clamp, list({num(1), num(2), num(3)}), SourceSpan()}),
      "Calculation { name: Clamp, args: [Number { n: Number( 1 ), unit: None }, Number { n: Number( 2 ), unit: "
      "None }, Number { n: Number( 3 ), unit: None }] }");
  {
    // Conditions refer to their operands by pointer, so the inner ones are placed in the arena
    // before the operation that joins them. Negation and Interpolation print in parentheses
    // without field names, the other forms with braces and named fields.
    auto* anything = arena().make<AstSupportsCondition>(SupportsAnything{plain("x")});
    auto* negation = arena().make<AstSupportsCondition>(SupportsNegation{anything});
    auto* declaration = arena().make<AstSupportsCondition>(SupportsDeclaration{var("a", 1, 3), num(1)});
    add("SupportsOperation", ex(AstSupportsCondition(SupportsOperation{negation, "and", declaration})),
        "Supports(Operation { left: Negation(Anything { contents: Interpolation { contents: [String(\"x\")] } }), "
        "operator: Some(\"and\"), right: Declaration { name: " + var_text("a", 1, 3) +
            ", value: Number { n: Number( 1 ), unit: None } } })");
    add("SupportsFunction",
        ex(AstSupportsCondition(SupportsFunction{plain("selector"), plain("a")})),
        "Supports(Function { name: Interpolation { contents: [String(\"selector\")] }, args: Interpolation { "
        "contents: [String(\"a\")] } })");
    add("SupportsInterpolation", ex(AstSupportsCondition(SupportsInterpolation{var("c", 2, 4)})),
        "Supports(Interpolation(" + var_text("c", 2, 4) + "))");
  }
  {
    // The expected text comes from the equivalent Color, so this checks that the literal prints
    // like that colour, not how a colour is spelled. With the literal's flag false, its alpha of
    // 255 reads as the fraction 255 / 255 = 1.0, the alpha given here.
    ColorPtr red = ColorPtr::make(Rgb{255, 0, 0}, 1.0, ColorFormat::literal("red"));
    add("Color", ex(ColorLiteral{255, 0, 0, 255, false, "red"}), "Color(" + dbg(*red) + ")");
  }
  return cases;
}

// Empty, because the parameter carries everything a test needs.
class ExprDebug : public ::testing::TestWithParam<DebugCase> {};
TEST_P(ExprDebug, Text) { EXPECT_EQ(GetParam().actual, GetParam().expected); }
// The last argument names a test after its case instead of its index, giving names such as
// Ast/ExprDebug.Text/SlashDivision, which can be used in a filter.
INSTANTIATE_TEST_SUITE_P(Ast, ExprDebug, ::testing::ValuesIn(expression_cases()),
                         [](const auto& info) { return info.param.name; });

// Statement counterpart of expression_cases, built at the same stage. Expressions inside the
// statements are kept small, since their own text is covered there.
std::vector<DebugCase> statement_cases() {
  std::vector<DebugCase> cases;
  auto add = [&](std::string name, const AstStmt& s, std::string expected) {
    cases.push_back({std::move(name), dbg(s), std::move(expected)});
  };
  // Text of the statement that warn makes. Several bodies use the pair, so a change to the span 3
  // to 4 must be made in both.
  const std::string warn_text = "Warn(AstWarn { value: Null, span: " + sp(3, 4) + " })";
  // Makes a new record on each call, so two bodies never share one.
  auto warn = [] { return st(AstWarn{AstExpr(), SourceSpan(3, 4)}); };

  // The two flags are is_guarded and then is_global. They are given different values, so
  // exchanging them would fail.
  add("VariableDecl",
      st(AstVariableDecl{std::nullopt, Identifier::from_text("x"), num(1), true, false, SourceSpan(0, 10)}),
      "VariableDecl(AstVariableDecl { namespace: None, name: Identifier(\"x\"), value: Number { n: Number( 1 ), "
      "unit: None }, is_guarded: true, is_global: false, span: " + sp(0, 10) + " })");
  // An else clause with no statements prints Some([]), which keeps an empty "else" apart from a
  // missing one.
  add("IfElse", st(AstIf{list({AstIfClause{TrueExpr{}, list({warn()})}}), AstBody{}}),
      "If(AstIf { if_clauses: [AstIfClause { condition: True, body: [" + warn_text + "] }], else_clause: Some([]) })");
  add("For",
      st(AstFor{lid("i", 5, 7), {num(1), SourceSpan(13, 14)}, {num(3), SourceSpan(18, 19)}, true, {}}),
      "For(AstFor { variable: " + lid_text("i", 5, 7) + ", from: Located { node: Number { n: Number( 1 ), unit: "
      "None }, span: " + sp(13, 14) + " }, to: Located { node: Number { n: Number( 3 ), unit: None }, span: " +
          sp(18, 19) + " }, is_exclusive: true, body: [] })");
  add("Return", st(AstReturn{FalseExpr{}, SourceSpan(0, 13)}),
      "Return(AstReturn { val: False, span: " + sp(0, 13) + " })");
  // This record and AstStyle below have constructors that take the arena instead of being plain
  // aggregates, as parts of them may be stored apart. The text must read as if the fields were
  // simple members.
  add("RuleSet", st(AstRuleSet(arena(), plain(".a"), list({warn()}), SourceSpan(0, 2), SourceSpan(0, 12))),
      "RuleSet(AstRuleSet { selector: Interpolation { contents: [String(\".a\")] }, body: [" + warn_text +
          "], selector_span: " + sp(0, 2) + ", span: " + sp(0, 12) + " })");
  // The value is a null expression, which still counts as a value and prints Some(...) around the
  // Located record; having no value is a different state.
  add("NestedProperty",
      st(AstStyle(arena(), plain("font"), Located<AstExpr>{NullExpr{}, SourceSpan(6, 10)}, {}, SourceSpan(0, 12))),
      "Style(AstStyle { name: Interpolation { contents: [String(\"font\")] }, value: Some(Located { node: Null, "
      "span: " + sp(6, 10) + " }), body: [], span: " + sp(0, 12) + " })");
  add("Each",
      st(AstEach{list({Identifier::from_text("k"), Identifier::from_text("v")}), var("m", 14, 16), {}}),
      "Each(AstEach { variables: [Identifier(\"k\"), Identifier(\"v\")], list: " + var_text("m", 14, 16) +
          ", body: [] })");
  add("Media", st(AstMedia{plain("print"), SourceSpan(7, 12), {}, SourceSpan(0, 15)}),
      "Media(AstMedia { query: Interpolation { contents: [String(\"print\")] }, query_span: " + sp(7, 12) +
          ", body: [], span: " + sp(0, 15) + " })");
  {
    // The parameter's default is the null expression and prints Some(Null); the Mixin case further
    // down has a parameter with no default, which prints None.
    ArgumentDeclaration using_args{list({Argument{Identifier::from_text("x"), AstExpr()}}), Identifier::from_text("rest")};
    // The include refers to its content block by pointer, and a null pointer stands for having no
    // block, as the second include shows.
    auto* block = arena().make<AstContentBlock>(AstContentBlock{using_args, list({warn()})});
    // Used by both include cases, which is why the span 11 to 11 turns up in the second one too,
    // although its name ends at 10.
    ArgumentInvocation no_args;
    no_args.span = SourceSpan(11, 11);
    add("IncludeWithContent", st(AstInclude{lid("m", 9, 10), lid("b", 11, 12), no_args, block, SourceSpan(0, 30)}),
        "Include(AstInclude { namespace: Some(" + lid_text("m", 9, 10) + "), name: " + lid_text("b", 11, 12) +
            ", args: ArgumentInvocation { positional: [], named: {}, rest: None, keyword_rest: None, span: " +
            sp(11, 11) + " }, content: Some(AstContentBlock { args: ArgumentDeclaration { args: [Argument { name: "
            "Identifier(\"x\"), default: Some(Null) }], rest: Some(Identifier(\"rest\")) }, body: [" +
            warn_text + "] }), span: " + sp(0, 30) + " })");
    add("IncludeWithoutContent", st(AstInclude{std::nullopt, lid("b", 9, 10), no_args, nullptr, SourceSpan(0, 10)}),
        "Include(AstInclude { namespace: None, name: " + lid_text("b", 9, 10) +
            ", args: ArgumentInvocation { positional: [], named: {}, rest: None, keyword_rest: None, span: " +
            sp(11, 11) + " }, content: None, span: " + sp(0, 10) + " })");
  }
  add("While", st(AstWhile{FalseExpr{}, {}}), "While(AstWhile { condition: False, body: [] })");
  add("LoudComment", st(AstLoudComment{plain("/* a */"), SourceSpan(0, 7)}),
      "LoudComment(AstLoudComment { text: Interpolation { contents: [String(\"/* a */\")] }, span: " + sp(0, 7) +
          " })");
  // Leading space is kept and the tab is written as a backslash and a t, so the debug text stays
  // on one line.
  add("SilentComment", st(AstSilentComment{" note\t", SourceSpan(0, 8)}),
      "SilentComment(AstSilentComment { text: \" note\\t\", span: " + sp(0, 8) + " })");
  add("FunctionDecl",
      st(AstFunctionDecl{lid("f", 10, 11), ArgumentDeclaration{}, list({st(AstReturn{TrueExpr{}, SourceSpan(15, 27)})})}),
      "FunctionDecl(AstFunctionDecl { name: " + lid_text("f", 10, 11) +
          ", arguments: ArgumentDeclaration { args: [], rest: None }, body: [Return(AstReturn { val: True, span: " +
          sp(15, 27) + " })] })");
  // The content rule's default-made arguments print the span 0 to 0. The rule itself prints no
  // span, and neither does the mixin.
  add("Mixin",
      st(AstMixin{Identifier::from_text("m"),
                  ArgumentDeclaration{list({Argument{Identifier::from_text("a"), std::nullopt}}), std::nullopt},
                  list({st(AstContentRule{ArgumentInvocation{}})}), true}),
      "Mixin(AstMixin { name: Identifier(\"m\"), args: ArgumentDeclaration { args: [Argument { name: "
      "Identifier(\"a\"), default: None }], rest: None }, body: [ContentRule(AstContentRule { args: "
      "ArgumentInvocation { positional: [], named: {}, rest: None, keyword_rest: None, span: " + sp(0, 0) +
          " } })], has_content: true })");
  add("ErrorRule", st(AstErrorRule{num(1), SourceSpan(0, 8)}),
      "ErrorRule(AstErrorRule { value: Number { n: Number( 1 ), unit: None }, span: " + sp(0, 8) + " })");
  add("Debug", st(AstDebugRule{TrueExpr{}, SourceSpan(0, 11)}),
      "Debug(AstDebugRule { value: True, span: " + sp(0, 11) + " })");
  // A rule that ends without a block prints "body: None"; the next case has an empty block and
  // prints "body: Some([])". The two must stay distinct.
  add("UnknownAtRuleWithoutBlock",
      st(AstUnknownAtRule{plain("foo"), std::nullopt, std::nullopt, SourceSpan(0, 4)}),
      "UnknownAtRule(AstUnknownAtRule { name: Interpolation { contents: [String(\"foo\")] }, value: None, body: "
      "None, span: " + sp(0, 4) + " })");
  add("UnknownAtRuleWithBlock",
      st(AstUnknownAtRule{plain("foo"), plain("bar"), AstBody{}, SourceSpan(0, 12)}),
      "UnknownAtRule(AstUnknownAtRule { name: Interpolation { contents: [String(\"foo\")] }, value: "
      "Some(Interpolation { contents: [String(\"bar\")] }), body: Some([]), span: " + sp(0, 12) + " })");
  add("Extend", st(AstExtendRule{plain(".b"), true, SourceSpan(0, 20)}),
      "Extend(AstExtendRule { value: Interpolation { contents: [String(\".b\")] }, is_optional: true, span: " +
          sp(0, 20) + " })");
  // The body comes before the query.
  add("AtRootRule",
      st(AstAtRootRule{list({warn()}), Located<Interpolation>{plain("(without: media)"), SourceSpan(9, 25)},
                       SourceSpan(0, 30)}),
      "AtRootRule(AstAtRootRule { body: [" + warn_text + "], query: Some(Located { node: Interpolation { contents: "
      "[String(\"(without: media)\")] }, span: " + sp(9, 25) + " }), span: " + sp(0, 30) + " })");
  // A plain CSS import keeps the quotes of its URL as part of the text, so they appear escaped; a
  // Sass import holds the bare URL.
  add("ImportRule",
      st(AstImportRule{list({AstImport(AstSassImport{"a", SourceSpan(8, 11)}),
                             AstImport(AstPlainCssImport{plain("\"b.css\""), plain("print"), SourceSpan(13, 26)})})}),
      "ImportRule(AstImportRule { imports: [Sass(AstSassImport { url: \"a\", span: " + sp(8, 11) +
          " }), Plain(AstPlainCssImport { url: Interpolation { contents: [String(\"\\\"b.css\\\"\")] }, modifiers: "
          "Some(Interpolation { contents: [String(\"print\")] }), span: " + sp(13, 26) + " })] })");
  {
    // Shared by the use and forward cases, with its expected text kept beside it.
    ArenaList<ConfiguredVariable> config =
        list({ConfiguredVariable{lid("x", 16, 18), Located<AstExpr>{num(1), SourceSpan(20, 21)}, false}});
    const std::string config_text = "[ConfiguredVariable { name: " + lid_text("x", 16, 18) +
                                    ", expr: Located { node: Number { n: Number( 1 ), unit: None }, span: " +
                                    sp(20, 21) + " }, is_guarded: false }]";
    add("Use", st(AstUseRule{"sass:math", "math", config, SourceSpan(0, 30)}),
        "Use(AstUseRule { url: \"sass:math\", namespace: Some(\"math\"), configuration: " + config_text +
            ", span: " + sp(0, 30) + " })");
    // The shown names are given as c, b and must print in that order, not sorted. An empty set
    // prints Some({}), unlike an absent one, which prints None; the four fields cover both states.
    add("Forward",
        st(AstForwardRule{"a", list({Identifier::from_text("c"), Identifier::from_text("b")}), IdentifierSet{},
                          std::nullopt, std::nullopt, "p-", config, SourceSpan(0, 40)}),
        "Forward(AstForwardRule { url: \"a\", shown_mixins_and_functions: Some({Identifier(\"c\"), "
        "Identifier(\"b\")}), shown_variables: Some({}), hidden_mixins_and_functions: None, hidden_variables: "
        "None, prefix: Some(\"p-\"), configuration: " + config_text + ", span: " + sp(0, 40) + " })");
  }
  // The condition stands directly in its field; the "Supports(" wrapper around it in the
  // expression cases belongs to the expression, not to the condition.
  add("Supports",
      st(AstSupportsRule{AstSupportsCondition(SupportsAnything{plain("(a: b)")}), {}, SourceSpan(0, 20)}),
      "Supports(AstSupportsRule { condition: Anything { contents: Interpolation { contents: [String(\"(a: b)\")] } "
      "}, body: [], span: " + sp(0, 20) + " })");
  return cases;
}

class StmtDebug : public ::testing::TestWithParam<DebugCase> {};
TEST_P(StmtDebug, Text) { EXPECT_EQ(GetParam().actual, GetParam().expected); }
INSTANTIATE_TEST_SUITE_P(Ast, StmtDebug, ::testing::ValuesIn(statement_cases()),
                         [](const auto& info) { return info.param.name; });

TEST(AstDebug, NamedArgumentsKeepSourceOrder) {
  // "ast-order-early" is interned first, but written second.
  Identifier early = Identifier::from_text("ast-order-early");
  // Interning order and written order disagree on purpose, so a list ordered by identifier number
  // would put the names the other way round.
  Identifier late = Identifier::from_text("ast-order-late");
  ArgumentInvocation a;
  a.named = list({std::pair<Identifier, AstExpr>(late, AstExpr(TrueExpr{})),
                  std::pair<Identifier, AstExpr>(early, AstExpr(FalseExpr{}))});
  // Checks the stored order first, so that a failure in the text alone points to the writer.
  EXPECT_EQ(a.named.begin()->first, late);
  EXPECT_EQ(dbg(a), "ArgumentInvocation { positional: [], named: {Identifier(\"ast-order-late\"): True, "
                    "Identifier(\"ast-order-early\"): False}, rest: None, keyword_rest: None, span: " +
                        sp(0, 0) + " }");
}

// Moves on by one character after a match, so overlapping matches count too: "aa" occurs twice in
// "aaa". The pieces searched for below cannot overlap themselves.
size_t count(std::string_view text, std::string_view piece) {
  size_t n = 0;
  for (size_t at = text.find(piece); at != std::string_view::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

// The parser builds left-leaning chains of operators (and of supports operations) of any
// length without nesting; their debug text must not recurse once per operand.
TEST(AstDebug, LongChainsAreWrittenWithoutRecursion) {
  const std::string one = "Number { n: Number( 1 ), unit: None }";
  // A chain short enough to compare in full. Operator, flag and span differ between the two
  // levels, so the inner tail (Plus, false, 0 to 3) must come before the outer one (Mul, true, 0
  // to 5); a loop that closes levels in the wrong order fails.
  AstExpr two_ops = ex(BinaryOpExpr{ex(BinaryOpExpr{num(1), BinaryOp::Plus, num(1), false, SourceSpan(0, 3)}),
                                    BinaryOp::Mul, num(1), true, SourceSpan(0, 5)});
  EXPECT_EQ(dbg(two_ops), "BinaryOp(BinaryOpExpr { lhs: BinaryOp(BinaryOpExpr { lhs: " + one + ", op: Plus, rhs: " +
                              one + ", allows_slash: false, span: " + sp(0, 3) + " }), op: Mul, rhs: " + one +
                              ", allows_slash: true, span: " + sp(0, 5) + " })");

  // One record serves as several operands; it must be written out in full at each place that
  // refers to it.
  const auto* x = arena().make<AstSupportsCondition>(SupportsAnything{plain("x")});
  const std::string x_text = "Anything { contents: Interpolation { contents: [String(\"x\")] } }";
  AstSupportsCondition two_ands = SupportsOperation{arena().make<AstSupportsCondition>(SupportsOperation{x, "and", x}),
                                                    "and", x};
  EXPECT_EQ(dbg(two_ands), "Operation { left: Operation { left: " + x_text + ", operator: Some(\"and\"), right: " +
                               x_text + " }, operator: Some(\"and\"), right: " + x_text + " }");

  // Enough levels that one nested call per operand would be likely to exhaust the stack.
  constexpr int kOperands = 100000;
  AstExpr sum = num(1);
  AstSupportsCondition conjunction = SupportsAnything{plain("x")};
  for (int i = 1; i < kOperands; ++i) {
    sum = ex(BinaryOpExpr{sum, BinaryOp::Plus, num(1), false, SourceSpan(0, i)});
    // The chain so far is first placed in the arena, because the new operation keeps a pointer to
    // its left side. Pointing at the local variable instead would make the condition refer to
    // itself once assigned.
    conjunction = SupportsOperation{arena().make<AstSupportsCondition>(conjunction), "and", x};
  }
  std::string sum_text = dbg(sum);
  // Joining 100000 operands takes 99999 operators. The whole text is not compared; this count, the
  // start and the end stand in for it.
  EXPECT_EQ(count(sum_text, "BinaryOp(BinaryOpExpr { lhs: "), size_t{kOperands - 1});
  EXPECT_TRUE(sum_text.starts_with("BinaryOp(BinaryOpExpr { lhs: BinaryOp(BinaryOpExpr { lhs: "));
  // The loop's last step has i = 99999, so the outermost span, written last, ends at kOperands -
  // 1.
  EXPECT_TRUE(sum_text.ends_with(", op: Plus, rhs: " + one + ", allows_slash: false, span: " + sp(0, kOperands - 1) +
                                 " })"));
  std::string conjunction_text = dbg(conjunction);
  EXPECT_EQ(count(conjunction_text, "Operation { left: "), size_t{kOperands - 1});
  EXPECT_TRUE(conjunction_text.ends_with(", operator: Some(\"and\"), right: " + x_text + " }"));
}

TEST(AstDebug, StylesheetRecord) {
  Stylesheet s;
  // The statements go into the stylesheet's own arena, not the shared one. Setting the body also
  // records where the module rules stand: the single use rule is statement 0, hence "uses: [0]".
  s.set_body(AstBody::list(s.arena(), {AstStmt::make(s.arena(), AstUseRule{"a", "a", {}, SourceSpan(1, 9)})}), "/x/y.scss",
             false);
  EXPECT_EQ(dbg(s), "Stylesheet { body: [Use(AstUseRule { url: \"a\", namespace: Some(\"a\"), configuration: [], "
                    "span: " + sp(1, 9) + " })], url: \"/x/y.scss\", uses: [0], forwards: [], is_plain_css: false }");
}

}  // namespace
}  // namespace tovin::ast_debug_test
