// The parsers' lean paths must build exactly what the full readers build: every input here is
// parsed with them on and off, and the trees' debug texts (spans included), or the errors,
// must be the same.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include <memory>
#include <vector>

#include "ast/ast.h"
#include "compile/builtin_wiring.h"
#include "compile/large_stack.h"
#include "css/css_tree.h"
#include "error/sass_error.h"
#include "evaluate/environment.h"
#include "evaluate/visitor.h"
#include "lexer/lexer.h"
#include "options/compile_options.h"
#include "parse/stylesheet_parser.h"
#include "selector/extend/extension_store.h"
#include "serializer/stylesheet_writer.h"
#include "source/source_map.h"
#include "support/parsed_debug_text.h"
#include "utils/shortcuts.h"

namespace tovin {
namespace {

// The CSS of the source, or its error text, as the whole compile gives it, but with the lean
// paths on or off: the records they make are evaluated by paths of their own.
std::string compile_to_text(std::string_view source, bool lean) {
  SourceMap map;
  CompileOptions options;
  SourceFilePtr file = map.add_file("lean.scss", std::string(source));
  const SourceSpan start = SourceSpan::empty_at(file->begin());
  auto error_text = [&](ErrorPtr error) {
    std::string out = "error: ";
    SassError::from_raw(map, std::move(error), false)->write_text(out);
    return out;
  };
  StylesheetParser parser(Lexer::from_file(*file).take_value(), InputSyntax::Scss, "lean.scss", &options, start);
  parser.set_lean_paths(lean);
  Result<StylesheetPtr> sheet = parser.parse_stylesheet();
  if (!sheet.ok()) return error_text(std::move(sheet).take_error());
  CssTree tree;
  std::vector<CssStmt> imports;
  {
    Visitor visitor(options, map, start, Environment::make(), builtin_library());
    if (Status run = visitor.visit_stylesheet(*sheet.value()); !run.ok()) return error_text(std::move(run).take_error());
    tree = std::move(visitor.tree());
    imports = std::move(visitor.top_level_imports());
  }
  Result<std::string> css = serialize_stylesheet(std::move(tree), std::move(imports), options, map, start);
  if (!css.ok()) return error_text(std::move(css).take_error());
  return css.value();
}

void expect_same_with_lean_paths(std::string_view source, InputSyntax syntax = InputSyntax::Scss) {
  SCOPED_TRACE(std::string(source));
  EXPECT_EQ(parsed_debug_text(source, syntax, true), parsed_debug_text(source, syntax, false));
}

// The frame with its "%s" replaced by the text.
std::string in_frame(std::string_view frame, std::string_view text) {
  std::string source(frame);
  source.replace(source.find("%s"), 2, text);
  return source;
}

TEST(LeanPaths, FollowTheShortcutSwitch) {
  // A new parser reads through its lean paths exactly while the shortcuts are on: the
  // reference build's run of the full readers, and its differential test, rest on it. The
  // lean reading of a plain declaration leaves the full readers nothing to read.
  auto full_readings = [] {
    SourceMap map;
    SourceFilePtr file = map.add_file("lean.scss", "a {b: c d}");
    StylesheetParser parser(Lexer::from_file(*file).take_value(), InputSyntax::Scss, "lean.scss", nullptr,
                            SourceSpan::empty_at(file->begin()));
    EXPECT_TRUE(parser.parse_stylesheet().ok());
    return parser.readings();
  };
#if defined(TOVIN_REFERENCE_BUILD) || defined(TOVIN_SWITCHABLE_SHORTCUTS)
  const bool was_on = shortcuts_on();
  for (const bool on : {false, true}) {
    set_shortcuts(on);
    EXPECT_EQ(full_readings() == 0, on) << "shortcuts " << on;
  }
  set_shortcuts(was_on);
#else
  EXPECT_EQ(full_readings(), 0u);
#endif
}

TEST(LeanPaths, DeclarationsMatchTheFullReaders) {
  const char* const inputs[] = {
      "a{b:c}", "a{b:c d}", "a{b: c}", "a {b : c ;}", "a{b:c;d:e}", "a{b: c !important}", "a{b: c!important}",
      "a{b: c ! important}", "a{b: !important}", "a{b:#{c}}", "a{b: x#{c}y}", "a{--x: {y}}", "a{--x: y}",
      "a{b:{c:d}}", "a{b: {c: d}}", "a{b: c {d: e}}", "a{b:c/d}", "a{b: c / d}", "a{b: 1px/2px}", "a{b: 1px-2px}",
      "a{b: 1px -2px}", "a{b: 1 - 2}", "a{b: -c}", "a{b: -1.5e3px}", "a{b: .5}", "a{b: 1.}", "a{b: 1e}",
      "a{b: c, d}", "a{b: c d, e f g}", "a{b: c,}", "a{b: c,,d}", "a{b: ,c}", "a{b: c , d ,e}", "a{b: c and d}",
      "a{b: c or d}", "a{b: c And d}", "a{b: andy oreo}", "a{b: not c}", "a{b: c not}", "a{b: if(c, d, e)}",
      "a{b: null true false}", "a{b: red Red transparent}", "a{b: #333 #abcdef #abcd #ab}", "a{b: #{c}px}",
      "a{b: $c}", "a{b: $c $d}", "a{b: $c_d $-e $_f $--g}", "a{b: $c\\64}", "a{b: $#{c}}", "a{b: $}", "a{b: ns.$c}", "a{b: ns.f(1)}", "a{b: f(1, 2) g(x)}", "a{b: url(x.png)}",
      "a{b: url(#{x})}", "a{b: calc(1px + 2%)}", "a{b: min(1px, 2px)}", "a{b: progid:foo(x)}", "a{b: u+0-7f}",
      "a{b: U+0025-00FF}", "a{b: \"c\" 'd'}", "a{b: \"c#{d}\"}", "a{b: c\"d\"}", "a{b: c /* x */ d}",
      "a{b: c // x\n d}", "a{b: c\n d}", "a{b: c\r\n d}", "a{b:\tc\f}", "a{b: (c)}", "a{b: [c]}", "a{b: &}",
      "a{b: c+d}", "a{b: c*d}", "a{b: c%d}", "a{b: c == d}", "a{b: c != d}", "a{b: c<d}", "a{b: c=d}",
      "a{b: c...}", "a{b: \\63 d}", "a{b: é}", "a{b_c: d}", "a{-b: c}", "a{-b-: c}", "a{b\\c: d}", "a{b#{c}: d}",
      "a{b.c: d}", "a{ns.$b: c}", "a{*b: c}", "a{.b: c}", "a{#b: c}", "a{:b: c}", "a{b:}", "a{b: }", "a{b: c",
      "a{b: c;", "a{b:c !default}", "a{b: 'unterminated}", "a{b: c; @include d; e: f}", "a{b /* x */: c}",
      "a{b: c; d: e !important; f: 1px 2px, 3px}",
      "a{b: 0.1 0.3 0.7 2.675 123456789012345 1234567890123456 3.14159265358979 0.000000000000001 9.999999999999999}",
      "a{b: 1PX 2Em 3px2 4px_ 5px-a 6px-1 7e 8e- 9%}", "@mixin m { b: c; d: e f; }", "a{ b: c }",
      // Lexical corners: comments inside values, "!important" spelled and spaced otherwise,
      // escapes in names, unicode ranges, url( forms, "/" in values, CRLF and form feeds.
      "a{b: c/**/d}", "a{b: 1px/**/2px}", "a{b: c /**/, d}", "a{b: f(/* x */ a)}", "a{b: c // x\r\n}",
      "a{b: c !IMPORTANT}", "a{b: c !\timportant}", "a{b: c !\nimportant}", "a{b: c !/* x */important}",
      "a{b: c !\\69mportant}", "a{b: c !importantx}", "a{b: c !important d}", "a{b: c!important;d: e}",
      "a{b: \\31 a}", "a{b: -\\61}", "a{b: a\\,b}", "a{b: a\\ b}", "a{\\62: c}", "a{b\\3a c: d}", "a{b: \\}",
      "a{b: u+1??}", "a{b: U+ABCDEF}", "a{b: u+1234567}", "a{b: u+1-}", "a{b: u+1-2 u+3}", "a{b: u+?}", "a{b: u+g}",
      "a{b: u+1-fffffff}", "a{b: u+1?-2}", "a{b: f(u+0-7f, U+1?? )}",
      "a{b: url( x )}", "a{b: url(\"x\")}", "a{b: url('x' )}", "a{b: url()}", "a{b: url(x}", "a{b: url(a\\)b)}",
      "a{b: url(//x/y?z=1&w)}", "a{b: url(x)y}", "a{b: URL(x)}", "a{b: url (x)}", "a{b: url(x /* y */)}",
      "a{b: c/ d}", "a{b: c /d}", "a{b: c/}", "a{b: $c/$d}", "a{b: f(1/2)/3}",
      "a{b: c\r\n;d: e}", "a{b:\r\nc}", "a{b\r\n: c}", "a{b: c\fd}", "a{\fb: c}", "a{b: c\r}", "a{b: 1\r\n+ 2}",
  };
  for (const char* input : inputs) expect_same_with_lean_paths(input);
}

TEST(LeanPaths, SingleOperandValuesMatchTheFullReaders) {
  // A value of one identifier, number or variable is read before the list machinery starts.
  const char* const inputs[] = {
      "a{b: c;}", "a{b: c }", "a{b: c\n}", "a{b: c ,d}", "a{b: c d}", "a{b: c;d: e}", "a{b: Red}", "a{b: _c}",
      "a{b: x-y_z}", "a{b: c-}", "a{b: c(}", "a{b: c.d}", "a{b: c$d}", "a{b: c#{d}}", "a{b: c!important}",
      "a{b: and}", "a{b: aNd}", "a{b: AND}", "a{b: or}", "a{b: Or}", "a{b: oreo}", "a{b: u}", "a{b: u+1}",
      "a{b: U+1}", "a{b: null}", "a{b: nulls}", "a{b: if}", "a{b: not}", "a{b: 12}", "a{b: 12px;}",
      "a{b: 12px }", "a{b: 1e+x}", "a{b: 1e3}", "a{b: 1.5.5}", "a{b: 1px/2}", "a{b: 1px, 2px}", "a{b: $c;}",
      "a{b: $c }", "a{b: $c,$d}", "a{b: $c.d}", "a{b: $c-}", "a{b: $c/2}", "a{b: f(c)}", "a{b: f(12px)}",
      "a{b: f($c)}", "a{b: f(c, d)}", "a{b: f(c )}", "a{b: f(and)}", "a{b: f($c...)}", "a{b: f($c: d)}",
      "$a: b;", "$a: 1px;", "$a: b !default;",
      // One word before the statement's end.
      "a{b: c\t}", "a{b: c\n\n}", "a{b: c\r}", "a{b: c\r\n}", "a{b: c\f}", "a{b: c )}", "a{b: c)}", "a{b:c}",
      "a{b: C}", "a{b: RED}", "a{b: Transparent}", "a{b: nul}", "a{b: nulls}", "a{b: True}", "a{b: iff}",
      "a{b: c_d-e9}", "a{b: _}", "a{b: c--}", "a{b: unset}", "a{b: auto}", "a{b: or}", "a{b: c d;}",
  };
  for (const char* input : inputs) expect_same_with_lean_paths(input);
  // Calls inside calls: the inner arguments are read lean too, up to the nesting limit.
  const char* const nested_calls[] = {"a{b: f(g(c))}", "a{b: f(g(c, $d), 1px)}", "a{b: f(g(c d), e)}",
                                      "a{b: f(g(c) h)}", "a{b: f(g(c, d e))}", "a{b: f(g($c: d))}"};
  for (const char* input : nested_calls) expect_same_with_lean_paths(input);
  for (int calls = 80; calls < 300; calls += 7) {
    std::string source = "a{b: ";
    for (int i = 0; i < calls; ++i) source += "f(";
    source += "c";
    for (int i = 0; i < calls; ++i) source += ", 1)";
    expect_same_with_lean_paths(source);
  }
  // At the nesting limit the shortcut gives way as the full reader does.
  for (int depth : {254, 255, 256}) {
    for (const char* value : {"c", "1px", "$c", "f(c)", "f(c) d"}) {
      std::string source;
      for (int i = 0; i < depth; ++i) source += ".a{";
      source += "b: ";
      source += value;
      for (int i = 0; i < depth; ++i) source += "}";
      expect_same_with_lean_paths(source);
    }
  }
}

TEST(LeanPaths, ArgumentsMatchTheFullReaders) {
  const char* const inputs[] = {
      "a{b: f(1, 2)}", "a{b: rgba(0, 0, 0, .1)}", "a{b: f($x: 1)}", "a{b: f($x, $y: 1)}", "a{b: f(a b, c)}",
      "a{b: f(a...)}", "a{b: f(a, b...)}", "a{b: f(a..., b...)}", "a{b: var(--x,)}", "a{b: var(--x, y)}",
      "a{b: f(a=b)}", "a{b: f(a /* c */)}", "a{b: f( a , b )}", "a{b: f(,)}", "a{b: f(a,)}", "a{b: f(a,,b)}",
      "a{b: f()}", "a{b: f(a;)}", "a{b: f(a}", "a{b: f(a b}", "a{b: if(a, b, c)}", "a{b: f(1px-2)}",
      "a{b: f(1px -2)}", "a{b: ns.f(a b)}", "@include m(a b, c);", "@include m($a: b c);", "a{b: calc(1px + f(2))}",
      "a{b: (f(a, b))}", "a{b: f((a, b))}", "a{b: f([a, b])}", "a{b: f(red, #fff, \"s\", 'q', !important)}",
      "a{b: f(g(h(i j)))}", "a{b: f(a and b)}", "a{b: f(a or)}", "a{b: f(null, true, false)}", "a{b: f(u+12)}",
      "a{b: f(#{c} d)}", "a{b: f(c#{d})}", "a{b: f(\\61)}", "a{b: f(é)}", "a{b: lighten($base, 10%)}",
      "@function f($a) { @return g($a, 1px 2px); }", "a{b: f(1e3, 1.5e-2, .5, 0.)}",
      "a{b: f(-1, -.5, -1px, .5px, -0)}", "a{b: f(-1 -2)}", "a{b: f(-1-2)}", "a{b: f(.5.5)}", "a{b: f(-.x)}",
      "a{b: f(-a)}", "a{b: f(-$a)}", "a{b: f(- 1)}", "a{b: f(..., .5)}", "a{b: f(.5 , -1 )}", "a{b: f(.5/* c */)}",
      "a{b: f(-1e3)}", "a{b: f(-1, $x: -1)}", "a{b: f($x: 1, -1)}", "a{b: f(-1...)}", "a{b: var(--x, -1)}",
      // Calls as arguments, read lean when their own arguments nest nothing.
      "a{b: f(g(1, 3))}", "a{b: f(m.g(1, 3), 2)}", "a{b: f(g(), h(x y))}", "a{b: f(g(1) )}", "a{b: f(g(1) + 1)}",
      "a{b: f(g(1) h)}", "a{b: f(g(1)...)}", "a{b: f(g(1) /* c */)}", "a{b: f(g(h(1)))}", "a{b: f(g(\"x\"))}",
      "a{b: f(g(#{x}))}", "a{b: f(g($x: 1))}", "a{b: f(g(1, $x...))}", "a{b: f(calc(1px + 2%))}", "a{b: f(min(1, 2))}",
      "a{b: f(rgba(0, 0, 0, .5))}", "a{b: f(if(true, 1, 2))}", "a{b: f(g(1)}", "a{b: f(g(1, ))}", "a{b: f(g(,))}",
      "a{b: f(g(1;))}", "a{b: f(m.$x)}", "a{b: f(m._g(1))}", "a{b: f(m.g-h(1))}", "a{b: f(g.(1))}", "a{b: f(g (1))}",
      "a{b: f(g(1), $x: h(2))}", "a{b: f($x: 1, g(2))}", "a{b: f(progid:x(1))}", "a{b: f(expression(1))}",
      "a{b: f(g(1)=2)}", "@include m(g(1), h(2)) {}", "@include m(g(1)) using ($x) {}", "a{b: f(g(1\n, 2))}",
      "a{b: f(g(1\r\n))}", "a{b: f(g(é))}", "a{b: f(g(1)\f)}",
      // Lists whose every argument is read lean, and those that stop part way.
      "a{b: f( )}", "a{b: f(1, 2,)}", "a{b: f(1 ,2)}", "a{b: f(1,\n2)}", "a{b: f(1,/**/2)}", "a{b: f(1, 2 /**/)}",
      "a{b: f(1, b c)}", "a{b: f(1, (2))}", "a{b: f(1, $a: 2)}", "a{b: var(--x, )}", "a{b: var(--x ,)}",
      "a{b: var(--x,,)}", "a{b: f(1, 2) g(3, 4)}", "@include m(1, 2,);", "@include m(a, $b: 1);", "a{b: f(1, 2}",
      "a{b: 1 f(", "a{b: 1 ns.f(", "a{b: 1 ns.", "a{b: 1 calc(", "a{b: 1 f", "a{b: 1 -f(1)", "a{b: 1 _f(1)",
      "a{b: 1 and(1)", "a{b: 1 or.f(1)", "a{b: 1 u(1)", "a{b: 1 url(x)", "a{b: 1 if(a, b, c)", "a{b: 1 not(a)",
      // A call as the first operand, and what may follow it.
      "a{b: f(1)/2}", "a{b: f(1) , g}", "a{b: f(1)+1}", "a{b: f(1)!important}", "a{b: f(1) !important}",
      "a{b: url(x) y}", "a{b: if(a, b, c) d}", "a{b: ns.f(1) 2}", "a{b: f(g(h(1))) 2}", "a{b: f(1) g(2), h(3)}",
      "a{b: min(1px, $a) 2}", "a{b: f($a...) 2}", "a{b: f(1) (2)}", "a{b: f(1)\n}", "a{b: f(1);c: g(2) 3}",
  };
  for (const char* input : inputs) expect_same_with_lean_paths(input);
}

TEST(LeanPaths, CallsByNameMatchTheFullReaders) {
  // A name before "(" is a plain call unless, in any case, it names something read otherwise;
  // each name is tried as a value, an argument and an operand after another.
  const char* const calls[] = {
      "calc(1px + 2px)", "Calc(1px)", "CALC(1px + $a)", "min(1px, 2px)", "MIN(1px, $a)", "max($a, 1px)",
      "Max(1px)", "clamp(1px, 2px, 3px)", "CLAMP(1px, $a, 3px)", "url(x.png)", "Url(x y)", "URL(#{x})",
      "element(x)", "Element(#{x})", "expression(x)", "EXPRESSION(x)", "progid(x)", "if(a, b, c)", "If(a, b)",
      "IF(a)", "not(a)", "NOT(a)", "Not(a)", "var(--x,)", "Var(--x,)", "VAR(--x, y)", "vars(--x,)", "-webkit-calc(1px)",
      "-moz-min(1px)", "_f(1)", "f_g(1)", "f-(1)", "f1(2)", "é(1)", "fé(1)", "f\\67(1)", "f#{g}(1)", "f (1)",
      "ns.f(1)", "ns.calc(1px)", "f(1)(2)", "f(",
      // Namespaced calls, and names before a "." that are read as operands of their own.
      "n-s.f_g(1, 2)", "n1.f1(2)", "ns.f (1)", "ns.f", "ns..f(1)", "ns.f.g(1)", "ns.var(--x,)", "ns.not(1)",
      "ns.if(1)", "not.f(1)", "null.f(1)", "true.f(1)", "false.f(1)", "if.f(1)", "calc.f(1)", "url.f(1)",
      "red.f(1)", "Red.f(1)", "transparent.f(1)", "ns.é(1)", "aé.f(1)", "ns.f(g(1), 2)", "ns.f(",
      // Calculations, and a min() or max() that is a plain call.
      "mIn(1px, f(2))", "max(1px, $a...)", "min(1, 2,)", "clamp(1px)", "clamp(1px, 2px, 3px, 4px)", "calc(1px",
      "calc(#{$a})", "calc()", "Clamp(#{$a})", "min(a b)", "max()", "calcs(1)", "mins(1)",
      // Line breaks inside the parentheses, before the ")".
      "f(1,\r\n2)", "f(1\n)", "f(\r\n)", "ns.f(1\r\n)", "ns.f(\n1)",
  };
  for (const char* call : calls) {
    for (const char* frame : {"a{b: %s}", "a{b: f(%s, 1)}", "a{b: 1px %s}", "a{b: %s %s}", "$x: %s;"}) {
      std::string source(frame);
      for (size_t at; (at = source.find("%s")) != std::string::npos;) source.replace(at, 2, call);
      expect_same_with_lean_paths(source);
    }
  }
  // Arguments the lean argument reader takes up to their "," or ")", and what it leaves.
  const char* const arguments[] = {
      "f(1 /* c */, 2)", "f(1, $a: 2, 3)", "f($a: 1, 2)", "f($a: 1, $b)", "f($a, 1)", "f($a 1)", "f($a...)",
      "f($a, $b...)", "f(1...)", "f(a..., b)", "f(#abc, #abcd, #a)", "f(c\n, d)", "f(c\r, d)", "f(1px\t)",
      "f(1 , 2 )", "f(auto, and, or, an, o, a\\6e d, o\\72, andy)", "f(null, true, false, if)", "f(a, )",
      "f(a,,)", "f(1, 2", "f(1,", "var(--a, 1)", "var(1,)", "f($a:1)", "f($a:)", "f(u, U, u+1)",
  };
  for (const char* call : arguments) {
    for (const char* frame : {"a{b: %s}", "a{b: 1 %s}", "@include %s;"}) {
      expect_same_with_lean_paths(in_frame(frame, call));
    }
  }
}

TEST(LeanPaths, SilentCommentsEndAtEveryLineBreak) {
  // A comment line ends at a LF, a CR, a CR LF or a FF; no byte of a multi-byte character
  // ends it.
  const char* const inputs[] = {
      "// a\nb {c: d}", "// a\rb {c: d}", "// a\r\nb {c: d}", "// a\fb {c: d}", "// é→\nb {c: d}",
      "// a\n// é\rb {c: d}", "b {// a\rc: d}", "b {c: d; // e\f}",
  };
  for (const char* input : inputs) {
    for (const bool lean : {true, false}) {
      SCOPED_TRACE(std::string(input) + (lean ? " lean" : " full"));
      EXPECT_EQ(compile_to_text(input, lean), "b {\n  c: d;\n}\n");
    }
  }
  EXPECT_EQ(compile_to_text("// a", true), "");
}

TEST(LeanPaths, NamesMatchTheFullReaders) {
  // Variable, member, mixin and parameter names: plain, with "_", "-" and "--" starts,
  // escapes, non-ASCII letters, interpolation after them, private ones, and missing ones.
  const char* const inputs[] = {
      "$a: 1;", "$a_b: 1;", "$_a: 1;", "$-a: 1;", "$--a: 1;", "$a-1: 1;", "$\\61 b: 1;", "$a\\62: 1;", "$é: 1;",
      "$aé: 1;", "$: 1;", "$1: 1;", "$-1: 1;", "$a#{b}: 1;", "$a !default;", "$a: 1 !global !default;",
      "$a: 1 !DEFAULT;", "$a: 1 !def\\61ult;", "$a: 1 !foo;", "$a: 1 !;", "$a: 1 ! default;", "a{ns.$a: 1 !default}",
      "a{ns.$a_b: 1}", "a{ns.$_a: 1}", "a{ns.$a: 1 !global}", "a{n_s.$a: 1}", "a{n\\73.$a: 1}", "a{--x#{y}: z}",
      "a{b#{c}: d}", "a{b-#{c}-d: e}", "a{b: ns.$a_b}", "a{b: ns.$_a}", "a{b: ns.$-a}", "a{b: ns.$}", "a{b: ns.f_g(1)}",
      "a{b: ns._f(1)}", "a{b: ns.-f(1)}", "a{b: ns.\\66(1)}", "a{b: ns.fé(1)}", "a{b: ns.f#{x}(1)}", "a{b: ns.(1)}",
      "a{b: $a_b $-c $--d $\\65}", "@include m_n;", "@include -m;", "@include ns.m_n(1);", "@include ns._m;",
      "@include ns.;", "@include \\6d;", "@include m#{n};", "@mixin m($a_b, $c-d: 1, $e...) {}",
      "@function f($_a) { @return $_a; }", "@each $a_b, $c in d {}", "@each $ in d {}", "@for $i_j from 1 to 2 {}",
      "@use \"m\" with ($a_b: 1, $c: 2);", "@forward \"m\" show $a_b, c;", "@forward \"m\" hide $_a;",
  };
  for (const char* input : inputs) expect_same_with_lean_paths(input);
}

TEST(LeanPaths, QuotedStringsMatchTheFullReader) {
  // Each string as a value, an argument, a custom property's part, a map key and a rule's URL.
  const char* const strings[] = {
      "\"\"", "''", "\"a\"", "'a'", "\"Helvetica Neue\"", "\"a'b\"", "'a\"b'", "\"a#b\"", "\"a#\"", "\"#{b}\"",
      "\"a#{b}c\"", "\"a\\\"b\"", "\"a\\62 c\"", "\"a\\\nb\"", "\"é→\"", "\"a\r\nb\"", "\"a\fb\"", "\"a\nb\"",
      "\"a\tb\"", "\"abc", "'abc", "\"a\\",
  };
  for (const char* string : strings) {
    for (const char* frame : {"a{b: %s}", "a{b: c %s d}", "a{b: f(%s, 1)}", "a{--b: x %s}", "$m: (%s: 1);",
                              "@use %s;", "a{b: %s"}) {
      expect_same_with_lean_paths(in_frame(frame, string));
    }
  }
}

TEST(LeanPaths, InterpolationsMatchTheFullReaders) {
  // The inside of "#{...}" in a selector, a property name, a value, a string, a custom
  // property, a media query, an argument and a parenthesis.
  const char* const insides[] = {
      "$a", " $a ", "$a_b", "a", "1px", "-1", "a b", "a, b", "a,", "$a + 1", "$a+1", "$a/2", "$a;", "$a /**/", "",
      " ", "(a)", "f(a)", "a#{b}", "\"s\"", "$a}", "null", "red", "$", "!important", "$a !default",
      "$a-b", "$-a", "$--a", "$a\\62", "$aé", "$a#{b}", "$a.b", "$1",
  };
  for (const char* inside : insides) {
    for (const char* frame : {".a-%s {b: c}", "a {b-%s: c}", "a {b: x-%s}", "a {b: \"%s\"}", "a {--b: %s}",
                              "@media (min-width: %s) {a {b: c}}", "a {b: f(%s, 1)}", "a {b: (%s)}", "a {b: %s"}) {
      expect_same_with_lean_paths(in_frame(frame, std::string("#{") + inside + "}"));
    }
  }
}

TEST(LeanPaths, RawValuesMatchTheFullReaders) {
  // Custom property values and calculations with interpolation, which are kept as text.
  const char* const inputs[] = {
      "a{--x: 100% - 1.5em foo_bar}", "a{--x: a1.2.3%b .5 5. %}", "a{--x: \\61 b\\62}", "a{--x: -a --b 1-2 -1}",
      "a{--x: é1 aé}", "a{--x: a#{b}c d#{e}}", "a{--x: f(1.5, g_h(2%))}", "a{--x: url(a_b.png) 1}",
      "a{b: calc(100% - #{$x})}", "a{b: calc(1.5px + #{$x} * 2)}", "a{b: calc((1px + #{$a}) * 2)}",
      "a{b: calc(1px + (2px))}", "a{b: calc(#{$a} + (1px))}", "a{b: calc((#{$a}))}", "a{b: calc(calc(#{$a}))}",
      "a{b: calc(calc((#{$a})) + (1px))}", "a{b: min(calc(#{$a}), 1px)}", "a{b: calc(\"(\" #{$a})}",
      "a{b: calc([#{$a}] 1)}", "a{b: calc(#{$a}}", "a{b: calc((#{$a})}",
      // Text taken as runs of bytes up to what is read otherwise: "url(", escapes, non-ASCII
      // names, comments, blanks that shrink, line breaks.
      "a{--x: 5url(a) +url(b) uurl(c) a-url(d) xURL(e) Url(f)}", "a{--x: a+b\\62 1+2px\\61 x-\\79 5\\31}",
      "a{--x: 1+aé é 1é}", "a{--x: a  b\t\tc \n d \n\n  e}", "a{--x: a !important}", "a{--x: a }", "a{--x: a ",
      "a{--x: $a & b * c | d ~ e ^ f ? g @h `i` <j> =k}", "a{--x: a\r\nb\fc}", "a{--x: 1.5.5%% -.5 --a-b}",
      "a{b: calc(5url(x) + #{$a})}", "a{b: calc(1px/2 + #{$a})}", "a{b: calc(1px // c\n + #{$a})}",
      "a{b: calc(1px /* c */ + #{$a})}", "a{b: calc(\\61 + #{$a})}", "a{b: calc(é + #{$a})}",
      "a{b: calc(#{$a}px + 1)}", "a{b: calc(1 #{$a}\\62)}", "a{b: calc(1 ] #{$a})}", "a{b: calc(1 } #{$a})}",
      "a{b: calc(1 # #{$a})}", "a{b: calc(1 #", "a{b: calc(1 + $a)}", "a{b: -webkit-calc(1px + #{$a})}",
      // Interpolations that end the identifier they start, and those that it goes on after.
      "a{--x: #{$a}}", "a{--x: #{$a} b}", "a{--x: b #{$a}}", "a{--x: #{$a}#{$b}}", "a{--x: #{$a}\\62 c}",
      "a{--x: #{$a}é}", "a{--x: x #{$a}-b_c}", "a{--x: (#{$a})}", "a{--x: #{$a}", "a{--x: #{}}",
      // A variable alone in the interpolation, cut off before or at its "}".
      "a{--x: #{$a", "a{--x: #{$", "a{b: #{$a", "a{b: x#{$a-b}", "a{b: #{$a}",
  };
  for (const char* input : inputs) expect_same_with_lean_paths(input);
}

TEST(LeanPaths, TextAroundOneVariableInterpolationMatchesTheFullReader) {
  // Raw text readers given text written as it is, then "#{$a}", then the end of the value:
  // read from the bytes. Blanks that shrink or join, names that go on after the
  // interpolation, escapes, "u" and non-ASCII text before it are left to the full reader.
  const char* const befores[] = {"", " ", "  ", "\t", " \t", "\n", "100% - ", "1px+", "a ", "a", "a  ", "-", "u",
                                 "x\\62 ", "é ", "! ", "$", "*", "1.5", ": ", "/ "};
  const char* const afters[] = {"", " ", "b", "-c", "\\62", "é", "#{$b}", ":", ";", "(", ")", "]"};
  const char* const frames[] = {"a{--x: %s}", "a{--x:%s;}", "a{b: calc(%s)}", "a{b: calc((%s))}",
                                "a{b: element(%s)}", "@supports (a: %s) {b {c: d}}", "@supports (%s: a) {b {c: d}}",
                                "@import 'a' supports(%s);", "a{--x: [%s]}", "a{--x: %s"};
  for (const char* before : befores) {
    for (const char* after : afters) {
      for (const char* frame : frames) {
        expect_same_with_lean_paths(in_frame(frame, std::string(before) + "#{$a}" + after));
      }
    }
  }
  expect_same_with_lean_paths("a {--b: #{$c}}", InputSyntax::Css);
  expect_same_with_lean_paths("a\n  --b: #{$c}\n", InputSyntax::Indented);
}

TEST(LeanPaths, NestedInterpolationsAreReadOnce) {
  // An interpolation whose inside is read lean and then in full would, nested, be read again
  // at every level (some 33 thousand readings at 255 levels); it is read lean only as one
  // operand that nests nothing.
  auto repeat = [](std::string_view unit, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += unit;
    return out;
  };
  for (const int depth : {64, 128, 255}) {
    SCOPED_TRACE(depth);
    for (const std::string& value : {repeat("url(#{", depth), repeat("element(#{", depth), repeat("#{", depth),
                                     repeat("#{", depth) + "x" + repeat("}", depth)}) {
      SourceMap map;
      SourceFilePtr file = map.add_file("lean.scss", "a{b: " + value + "}");
      StylesheetParser parser(Lexer::from_file(*file).take_value(), InputSyntax::Scss, "lean.scss", nullptr,
                              SourceSpan::empty_at(file->begin()));
      (void)parser.parse_stylesheet();
      EXPECT_LE(parser.readings(), 4u * static_cast<uint64_t>(depth)) << value.substr(0, 12);
    }
  }
}

TEST(LeanPaths, NestedCallArgumentsAreReadALinearNumberOfTimes) {
  // Each argument's lean reading gives up at its "+"; read again in full, the calls it nests
  // are not each given a lean reading that gives up too (some 65 thousand readings at 255
  // levels).
  for (const int depth : {64, 128, 255}) {
    SCOPED_TRACE(depth);
    std::string value;
    for (int i = 0; i < depth; ++i) value += "f(";
    value += "x";
    for (int i = 0; i < depth; ++i) value += ") + 1";
    SourceMap map;
    SourceFilePtr file = map.add_file("lean.scss", "a{b: " + value + "}");
    StylesheetParser parser(Lexer::from_file(*file).take_value(), InputSyntax::Scss, "lean.scss", nullptr,
                            SourceSpan::empty_at(file->begin()));
    (void)parser.parse_stylesheet();
    EXPECT_LE(parser.readings(), 8u * static_cast<uint64_t>(depth));
    expect_same_with_lean_paths("a{b: " + value + "}");
  }
}

TEST(LeanPaths, HashValuesMatchTheFullReader) {
  // Colours of every length, digits first or letters first, and what a name or an
  // interpolation may continue them with.
  const char* const values[] = {
      "#abc", "#ABCD", "#0d6efd", "#0d6efd80", "#00ff00ff", "#abcde", "#abcdefa", "#abcdef012", "#123456789", "#abcx",
      "#12x", "#abc-d", "#abc_", "#abc#{x}", "#12#{x}", "#abc\\61", "#abcé", "#12", "#1", "#", "#a", "#abcdefgh",
      "#0x", "#fff;", "#fff)", "#fff,", "#fff/2", "#fff+1", "#-a", "#--a",
  };
  for (const char* value : values) {
    for (const char* frame : {"a{b: %s}", "a{b: c %s}", "a{b: f(%s, 1)}", "a{b: f(1, %s)}", "a{b: %s", "$x: %s;"}) {
      expect_same_with_lean_paths(in_frame(frame, value));
    }
  }
}

TEST(LeanPaths, NumbersMatchTheFullReader) {
  // Each number alone, after a space, in an argument, before the end and in a calculation.
  const char* const numbers[] = {
      "0", "12", "1.5", ".5", "00.50", "1.", "1.e3", "1..2", "1.5.3", "1e3", "1E3", "1e+3", "1e-3", "1e", "1e-",
      "1e+x", "1em", "1Em", "1ex", "1.5em", "1px", "1PX", "1px2", "1px_", "1px-", "1px-a", "1px-1", "1px\\61",
      "1pxé", "1_", "1-2", "1-a", "1--a", "1\\61", "1é", "1%", "1%x", "1%2", "10Q", "1x2", "1 2",
      "123456789012345", "1234567890123456", "1234567890123456px", "0.000000000000001", "1/2", "1px/2px", "+1", "-1",
      "1#{x}", "1\r\n", "1\f",
      // The one-scan reader's edges: signs, fractions, exponents against units, unit names.
      "-1px", "-.5em", "+.5", "-x", "-", "1.5e", "1.5E+2px", "1e2px", "1ee", "1emx", "12foo", "1fr", "1kHz", "1KHZ",
      "1dppx", "1abcdefgh", "1abcdefghi", "1pxpx", "-0", "-0.0", "1.5%", "0.1", "1._", "1.%", "999999999999999.5",
      "1.000000000000001", "1.0000000000000001", "1px)", "1px,", "1px;", "1%%", "1-", "1_a",
      // Units read eight bytes at a time where that many follow, and byte by byte near the end.
      "1abcdefg", "1aBcDeFgH", "1pXé", "1px\\", "1z", "1Z{", "1a@", "1a`", "1a[",
  };
  for (const char* number : numbers) {
    for (const char* frame : {"a{b: %s}", "a{b: c %s}", "a{b: f(%s, 1)}", "a{b: %s", "a{b: calc(%s + 1px)}", "$x: %s;",
                              "a{b: %s solid red}"}) {
      expect_same_with_lean_paths(in_frame(frame, number));
    }
  }
}

TEST(LeanPaths, SelectorsMatchTheFullReaders) {
  const char* const inputs[] = {
      ".foo {a: b}", ".foo{}", "a:hover{}", "a:hover {}", "a::before{}", "a :hover{}", "div{}", "div {}",
      "li a {}", "a b c{}", "a, b {}", "a,\nb {}", "a >b{}", "&{}", "a{&:hover{}}", "a{& .b{}}", "a{> .b{}}",
      "a{+ .b{}}", "a{~ .b{}}", "a{[x=y]{}}", "a{%p{}}", "a{.b{}}", "a{.b .c{}}", "a{.b.c{}}", "a{. b{}}",
      "a{* {}}", "a{*{}}", "a{#b{}}", "a{#{b}{}}", "a{.#{b}{}}", "a{.b#{c}{}}", "a{b{}}", "a{b {}}", "a{b c{}}",
      "a{b:c{}}", "a{b:c {}}", "a{b: c{}}", "a{b :c{}}", "a{b-c d{}}", "a{.b\n  .c {}}", "a{.b /* x */ {}}",
      "a{.b // x\n {}}", "a{.b\r\n{}}", "a{.é{}}", "a{é{}}", "a{.b\\c{}}", "a{b\\c{}}", "a{url(x){}}",
      "a{.url(x){}}", "a{.b[href=\"x\"]{}}", "a{.b:not(.c){}}", "a{.b:nth-child(2n+1){}}", "url(x){}",
      "URL(x) {}", "a#{b} {}", "a\\b {}", "#b {}", "#{b} {}", "ns.$b: c;", "a.b {}", "-a {}", "--a {}", "-#{a} {}",
      "é {}", "a/b {}", "a!b {}", "a {", "{}", "a;", ".a}", "a{.b}", "a{.b;}", "a{b}", "a{b c}", ".a {b: c}\n.d {e: f}",
      "@media screen { .a { b: c } }", "@include m { .a { b: c } }", "@mixin m { .a { b: c } }",
      "@if true { .a { b: c } }", "@supports (a: b) { .c { d: e } }", "@at-root .a { b: c }",
      "a { @at-root .b { c: d } }", "a{.b  {}}", "a{.b\t{}}", "a{.b\n{}}", "a{.b\t.c{}}", "a{b\t{}}", "a{b  .c{}}",
      "a{* b .c{}}", "a{:b .c{}}", "a{.b \n .c {}}",
      // Interpolation at the edges of names, and CRLF and form feeds between selector parts.
      "#{a}b {}", "a#{b}{}", "%p#{a} {}", "a{#{b}c {}}", "a{#{b}: c}", "a{#{b}c: d}", "a{-#{b}: c}",
      "a{b#{c} d {}}", "a{b-#{c}:hover {}}", "a,\r\nb {}", "a\f{}", "a\r\n.b {}", "a{.b\f{}}", "a{b\r\n{}}",
  };
  for (const char* input : inputs) expect_same_with_lean_paths(input);
}

TEST(LeanPaths, PlainSelectorsAreOneTextPart) {
  // Inside a block as at the top level, whichever reader reads it; whitespace after a name
  // reads as one space.
  const std::pair<const char*, const char*> cases[] = {
      {".b .c {}", ".b .c "},   {"x .y {}", "x .y "},       {"a{.b {}}", ".b "},   {"a{.b .c {}}", ".b .c "},
      {"a{.b\t\t.c{}}", ".b .c"}, {"a{.b\n{}}", ".b "},       {"a{b\t.c{}}", "b .c"}, {"a{*b{}}", "*b"},
      {"a{:hover {}}", ":hover "}, {"a{a:hover {}}", "a:hover "},
  };
  for (const auto& [input, selector] : cases) {
    const std::string expected = std::string("selector: Interpolation { contents: [String(\"") + selector + "\")] }";
    for (const bool lean : {true, false}) {
      SCOPED_TRACE(std::string(input) + (lean ? " lean" : " full"));
      EXPECT_NE(parsed_debug_text(input, InputSyntax::Scss, lean).find(expected), std::string::npos);
    }
  }
}

TEST(LeanPaths, StyleRuleBlocksMatchTheFullReaders) {
  // A block read in one pass gives up at its first child that is not a lean declaration; the
  // whole rule is then read again by the full readers.
  const char* const inputs[] = {
      ".a {}", ".a { }", ".a {\n}", ".a {;}", ".a {;;b: c;;}", ".a {b: c}", ".a {b: c;}", ".a { b: c; }",
      ".a {b:c;d:e}", ".a {b : c}", ".a {b\n: c}", ".a {b: c d, e}", ".a {b: c !important}", ".a {b: c}\n\n",
      ".a {b: c} /* x */", ".a {b: c}\n// x\n.d {e: f}", ".a {b: c; /* x */ d: e}", ".a {b: c; // x\n d: e}",
      ".a {/* x */ b: c}", ".a {b: c /* x */}", ".a {b: c; $d: e}", ".a {b: c; @include d}", ".a {b: c; .d {e: f}}",
      ".a {b: c; d {e: f}}", ".a {b: c; d:hover {e: f}}", ".a {b: c; d: e {f: g}}", ".a {b: c; &:hover {d: e}}",
      ".a {b: c; --d: e}", ".a {--b: c}", ".a {b.c: d}", ".a {ns.$b: c}", ".a {*b: c}", ".a {#b: c}", ".a {b#{c}: d}",
      ".a {b\\c: d}", ".a {é: b}", ".a {b: #{c}}", ".a {b: c", ".a {b: c;", ".a {b", ".a {b:", ".a {", ".a {b: c}}",
      ".a {b: c\r\n}", ".a {\fb: c}", ".a {b: c\f}", ".a {b: :c}", ".a {b: {c: d}}", ".a {b: /c}", ".a {b: c; d}",
      ".a {b: c;}\n.d {e: f; g: h 1px}", "a {b: c}", "a:hover {b: c}", "a b {c: d}", "*b {c: d}", "a{.b {c: d}}",
      "a{b c {d: e}}", "a{.b {c: d} e: f}", "@media screen {.a {b: c}}", "@mixin m {.a {b: c}}",
      "@include m {.a {b: c}}", "@if true {.a {b: c}} @else {.d {e: f}}", "@at-root .a {b: c}",
      "@supports (a: b) {.c {d: e}}", "@function f() {@return 1}\n.a {b: f()}", "@use 'x';\n.a {b: c}",
      ".a {b: c}\n@use 'x';", ".a {b: c}\n@forward 'x';",
  };
  for (const char* input : inputs) expect_same_with_lean_paths(input);
  // The nesting limit: the innermost rule, a lean one, is at it or one level short.
  for (int depth = 253; depth <= 257; ++depth) {
    std::string source;
    for (int i = 0; i < depth; ++i) source += ".a{";
    source += "b: c";
    for (int i = 0; i < depth; ++i) source += "}";
    expect_same_with_lean_paths(source);
  }
}

TEST(LeanPaths, ClassRulesInBlocksMatchTheFullReaders) {
  // The block loop reads `.name {` itself where declarations are allowed; any other shape
  // goes on to the statement readers.
  const char* const rules[] = {
      ".b{}", ".b {}", ".b  {}", ".b\t{}", ".b\n{}", ".b .c > d {}", ".b.c{}", ".b:hover{}", ".b :hover{}",
      ".b::before{}", ".b: c;", ".b: c {d: e}", ".b : c;", ".b#c{}", ".b#{c}{}", ".b\\c{}", ".bé{}", ".b-{}",
      "._b{}", ".-b{}", ".1b{}", ". b{}", ".b url(x){}", ".b /* x */{}", ".b/* x */{}", ".b // x\n{}", ".b\r\n{}",
      ".b", ".b ", ".b {", ".b;", ".b}", ".b {c: d; .e {f: g}}", ".b, .c {}", ".b[x=y] {}", ".b !c {}",
      ".b: {}", ".b é{}", ".b\\:c {}", ".b-c_d0 .e{}",
  };
  const char* const frames[] = {"a{%s}", "a{b: c; %s d: e}", "@mixin m{%s}", "@if true{%s}", "@media x{%s}", "%s"};
  for (const char* rule : rules) {
    for (const char* frame : frames) expect_same_with_lean_paths(in_frame(frame, rule));
  }
}

TEST(LeanPaths, RunsOfClassRulesInBlocksMatchTheFullReaders) {
  // A run of `.name {` rules is read to its end in one go: it must stop, and hand over, at a
  // rule of another shape, at a child of another kind and at an error, wherever they fall.
  const char* const runs[] = {
      ".b{}.c{}.d{}", ".b {c: d}\n.e {f: g}\n.h {i: j}\n", ".b{} .c{} d{} .e{}", ".b{} .c: d; .e{}",
      ".b{} .c  {} .d{}", ".b{} .c\\d{} .e{}", ".b{} .c#{d}{} .e{}", ".b{} .cé{} .d{}", ".b{} .c{.d{} .e{}} .f{}",
      ".b{} $c: d; .e{}", ".b{} /* c */ .d{}", ".b{} // c\n.d{}", ".b{};.c{};;.d{}", ".b{} c: d; .e{}",
      ".b{} @include c; .d{}", ".b{} .c{d: e} .f{", ".b{} .c{d: e", ".b{} .c", ".b{} .c{} .", ".b{} .c{}}",
      // Rules whose class name goes on with an interpolation, within the run and after it.
      ".b#{$k}{} .c{} .d#{$k}-e{x: y} .f{}", ".#{$k}{}.#{$j}{}", ".b{} .c#{$k}: d; .e{}", ".b#{$k}{} .c#{$k {}",
      ".b#{$k}{} .c#{$k}", ".b#{$k} {c: d} e{}", ".b#{$k}\\62{} .c{}",
  };
  const char* const frames[] = {"@mixin m{%s}", "a{%s}", "@include m{%s}", "@media x{%s}", "%s"};
  for (const char* run : runs) {
    for (const char* frame : frames) expect_same_with_lean_paths(in_frame(frame, run));
  }
}

TEST(LeanPaths, BlockReaderHandsOverAtEveryPosition) {
  // The block reader reads leading lean declarations and hands the rest to the general child
  // loop: cut after every byte, the block stops it (or ends the input) at each position.
  const std::string blocks[] = {
      ".a {b: c; d: e f; g: 1px;; h: rgba(0, 0, 0, .5); i {j: k} l: m; $n: o; p: q /* r */; s: t}",
      ".a {\n  b: c\n;\n  d: e \n}\n.f {g: h\r\n; i: j\f}",
      "@mixin m {b: c; d: red; e: null; f: ab; g: u; h: c !important; i: c d} .a {j: k; @include m; l: m}",
      "@mixin m {.a {b: c}\n.b .c {d: e}  .f:hover {g: h} .i : j; .k{} .l}",
      ".a {.b#{$c} {d: e} --f#{$g}: h; i#{$j}: k; .l#{$m}:hover {n: o} p: q}",
  };
  for (const std::string& block : blocks) {
    for (size_t cut = 0; cut <= block.size(); ++cut) {
      expect_same_with_lean_paths(block.substr(0, cut));
      expect_same_with_lean_paths(block.substr(0, cut) + "}");
      expect_same_with_lean_paths(block.substr(0, cut) + " x: y}");
    }
  }
}

TEST(LeanPaths, SlashesBetweenNumbersMatchTheFullReaders) {
  // A "/" between two plain numbers is read lean as the full reader joins them; anything else
  // around a "/" is left to the full reader. Both the trees and the CSS must agree.
  const char* const values[] = {
      "1/2", "1rem/1.5", "700 1rem/1.5 \"Helvetica Neue\", sans-serif", "1/2 3/4", "1/2, 3/4", "-1/2", "1/.5",
      "1/-2", "1/ 2", "1 /2", "1 / 2", "1/2/3", "1/2*3", "1/2+3", "1/$x", "$x/2", "1/e", "1/2e3", "1/2px3", "1/2-3",
      "1/2px", "10%/2", "1//2", "1/*c*/2", "1/", "1/.", "1/.x", "1/2)", "f(1/2)", "(1/2)", "(1/2 3)", "#{1/2}",
      "x#{1/2}", "1/#{2}", "a 1/2 b", "1px/2px/3px", "1.5/2.5 x", "1/2!important", "1/2 !important",
  };
  for (const char* value : values) {
    const std::string source = std::string("$x: 4; a {b: ") + value + "}";
    expect_same_with_lean_paths(source);
    SCOPED_TRACE(source);
    EXPECT_EQ(compile_to_text(source, true), compile_to_text(source, false));
  }
  EXPECT_EQ(compile_to_text("a {b: 700 1rem/1.5 x, y; c: 1/2 + 1}", true), "a {\n  b: 700 1rem/1.5 x, y;\n  c: 1.5;\n}\n");
}

TEST(LeanPaths, VariableDeclarationsMatchTheFullReaders) {
  // Arithmetic of plain numbers and variables with "*", "%" and "+" is read lean; anything
  // else in the value, the flags or the end is left to the full reader.
  const char* const declarations[] = {
      "$a: 1", "$a: 1px", "$a: $b", "$a:1", "$a :1", "$a\n:\n1", "$a: 4px * 2 + 1em", "$a: 1 + 2 * 3",
      "$a: 1 * 2 + 3 * 4 % 5", "$a: 1 + 2 + 3 + 4 + 5 + 6 + 7 + 8 + 9 + 10", "$a: 1 * 2 * 3 * 4 * 5 * 6 * 7 * 8 * 9",
      "$a: 1 + 2 * 3 + 4 * 5 * 6 * 7 * 8 * 9 * 10 * 11 * 12", "$a: 1px*2", "$a: 1px+2", "$a: $b+1", "$a: $b*$c",
      "$a: 10 % 3", "$a: 10%3", "$a: 10% 3", "$a: -1 + -2", "$a: .5 * -.5", "$a: 1 - 2", "$a: 1 -2", "$a: 1 / 2",
      "$a: 1/2", "$a: 1 +", "$a: 1 + ", "$a: + 1", "$a: 1 + + 2", "$a: 1 2", "$a: 1, 2", "$a: 1 + $", "$a: $b.c",
      "$a: 1 + f(2)", "$a: (1 + 2)", "$a: 1 + c", "$a: 1 /* c */ + 2", "$a: 1 + 2 // c", "$a: 1\r\n+ 2",
      "$a: 1e3 + 2", "$a: 1px2 + 3", "$a: 1.5.5", "$a: 1 == 2", "$a: 1 !default", "$a: 1!default",
      "$a: 1 !global", "$a: 1 !default !global", "$a: 1 !global!default", "$a: 1 !default ", "$a: 1 !important",
      "$a: 1 !Default", "$a: 1 !defaults", "$a: 1 !dEfault", "$a: 1 ! default", "$a: 1 !", "$a: 1 !g", "$a: !default",
      "$a: 1 + 2 !default", "$a: ;", "$a:", "$a 1", "$_a-b: 1", "$a\\62: 1", "$a#{b}: 1", "$: 1", "$a: $_b-c",
      "$a: 1 !default foo", "$a: 1 !default /* c */", "$a: 1\t*\t2", "$a: 1 < 2", "$a: 1 <= 2 + 3", "$a: 1>2",
      "$a: $b >= $c * 2", "$a: 1 == 2", "$a: 1 != 2 !default", "$a: 1 = 2", "$a: 1 < 2 < 3", "$a: 1 == 2 != 3 > 4",
      "$a: 1 > = 2", "$a: 1 !== 2", "$a: 1 <> 2", "$a: 1 >",
  };
  const char* const frames[] = {"%s;", "%s", "a { %s; b: c }", "a { %s }", "@mixin m { %s; }", "%s;\n$z: 1;"};
  for (const char* declaration : declarations) {
    for (const char* frame : frames) expect_same_with_lean_paths(in_frame(frame, declaration));
  }
  EXPECT_EQ(compile_to_text("$a: 4px * 2 + 1px !default; $b: 7 % 4 + $a * 2; a {b: $a $b}", true),
            "a {\n  b: 9px 21px;\n}\n");
}

TEST(LeanPaths, IfConditionsMatchTheFullReader) {
  // A condition of plain operands, arithmetic and comparisons before the "{" is read lean.
  const char* const conditions[] = {
      "$a > 700px", "$a>1", "$a >= 1", "$a <= $b + 1", "$a < 1 * 2", "$a == 1", "$a != 1", "$a = 1", "1 + 2 == 3",
      "$a", "1", "$a and $b", "$a or 1", "not $a", "$a > 1 and $b", "$a > f(1)", "$a > (1)", "$a > 1px2", "$a /* c */",
      "$a > 1 /* c */", "$a\n>\n1\n", "$a\r\n> 1", "$a > ", "", "$a > 1 ;", "$a > 1 }", "$a - 1 > 0", "$a > -1",
      "$a > .5", "-$a > 1", "$a > 1 !important",
  };
  const char* const frames[] = {"@if %s { a { b: c } }", "a { @if %s { b: c } @else if %s { d: e } }",
                                "@if %s {}", "@if %s {", "@if %s", "@function f() { @if %s { @return 1; } @return 2; }"};
  for (const char* condition : conditions) {
    for (const char* frame : frames) {
      std::string source = in_frame(frame, condition);
      if (source.find("%s") != std::string::npos) source = in_frame(source, condition);
      expect_same_with_lean_paths(source);
    }
  }
}

TEST(LeanPaths, InterpolatedNamesMatchTheFullReaders) {
  // Style rules whose selector starts with a name holding interpolation, and custom
  // properties so named, are read lean; any other shape is left to the full readers.
  const char* const statements[] = {
      ".col-#{$k}-2 {x: y}", ".col-#{$k}-2{x: y}", ".col-#{$k}-2   {x: y}", ".col-#{$k}-2\n{x: y}",
      ".col-#{$k}-2 .b > c {x: y}", ".col-#{$k}-2  .b {x: y}", ".col-#{$k}-2\t\t.b {x: y}", ".a#{$k} {x: y}",
      ".a#{$k}{x: y}", ".#{$k} {x: y}", ".#{$k}-a{x: y}", ".a#{$k}#{$j}-b {x: y}", ".a#{$k}b#{$j}c {x: y}",
      ".a#{$k}b#{$j}c#{$l}d#{$m}e {x: y}", ".a#{1 + 2}b {x: y}", ".a#{ $k }b {x: y}", ".a#{f($k)}b {x: y}",
      ".a#{#{$k}}b {x: y}", ".a#{$k}:hover {x: y}", ".a#{$k} :hover {x: y}", ".a#{$k}::before {x: y}",
      ".a#{$k}.b {x: y}", ".a#{$k}, .b {x: y}", ".a#{$k} .b#{$j} {x: y}", ".a#{$k} url(x) {x: y}",
      ".a#{$k}/* c */ {x: y}", ".a#{$k} /* c */ {x: y}", ".a#{$k}\\62 {x: y}", ".a#{$k}é {x: y}",
      ".a#{$k}\r\n{x: y}", ".a#{$k} \"b\" {x: y}", ".a#{$k}", ".a#{$k} {", ".a#{$k} ;", ".a#{} {x: y}",
      ".a#{$k {x: y}", ". a#{$k} {x: y}", ".1#{$k} {x: y}", ".-a#{$k} {x: y}", "a#{$k} {x: y}",
      "a#{$k}-b c {x: y}", "a#{$k}: b", "a#{$k}: b {c: d}", "ns#{$k}.$b: c", "_a#{$k} {x: y}",
      "--gap-#{$k}: #{$v}", "--gap-#{$k}: #{$v};", "--gap-#{$k}:#{$v}", "--gap-#{$k} : #{$v}", "--#{$k}: x",
      "--a#{$k}b: {x}", "--a#{$k}: ", "--a#{$k}:", "--a#{$k}", "--a#{$k}: x !important", "--a#{$k}: x {y: z}",
      "--a#{$k}: [x] (y) 'z'", "--a#{$k}: x; y: z", "--a#{$k}: #{", "--a#{$k}:/* c */x",
  };
  const char* const frames[] = {"a { %s }", "a { b: c; %s; d: e }", "@mixin m { %s }", "a { @if $c { %s } @else { %s } }"};
  for (const char* statement : statements) {
    for (const char* frame : frames) {
      std::string source = in_frame(frame, statement);
      if (source.find("%s") != std::string::npos) source = in_frame(source, statement);
      expect_same_with_lean_paths(source);
    }
  }
  const char* const compiled =
      "@each $k, $v in (sm: 1px, md: 2px) { .c { .col-#{$k}-2 .b {x: $v} --gap-#{$k}: #{$v}; } }";
  EXPECT_EQ(compile_to_text(compiled, true), compile_to_text(compiled, false));
  EXPECT_EQ(compile_to_text(compiled, true),
            ".c {\n  --gap-sm: 1px;\n}\n.c .col-sm-2 .b {\n  x: 1px;\n}\n\n.c {\n  --gap-md: 2px;\n}\n.c .col-md-2 .b {\n  x: 2px;\n}\n");
}

TEST(LeanPaths, EachListsMatchTheFullReader) {
  // The list of an @each that is one variable before the block is read lean; any other is
  // left to the full reader.
  const char* const lists[] = {
      "$l {", "$l{", "$l /* c */ {", "$l // c\n{", "$l\n{", "$l $m {", "$l, $m {", "$l + 1 {", "$l...{",
      "$-l {", "$l_m {", "$l\\6d {", "$ {", "$l", "$l /* c", "$l;", "$l }", "ns.$l {", "($l) {",
      "$l\t\t{", "$l\r\n{", "$l\f{", "$l#{m} {", "$l\u00e9 {", "$l.m {", "$1 {",
  };
  for (const char* list : lists) {
    expect_same_with_lean_paths(std::string("a {@each $x in ") + list + " b: $x}}");
    expect_same_with_lean_paths(std::string("@each $x, $y in ") + list + " a {b: $x}}");
  }
  // At the nesting limit and one level short of it.
  for (int depth = 252; depth <= 256; ++depth) {
    std::string nested;
    for (int i = 0; i < depth; ++i) nested += ".a{";
    nested += "@each $x in $l {b: $x}";
    for (int i = 0; i < depth; ++i) nested += "}";
    expect_same_with_lean_paths(nested);
  }
  // The variables before "in", read lean when they are plain names and blanks.
  const char* const headers[] = {
      "$x in", "$x IN", "$x In", "$x,$y in", "$x , $y\n,\t$z in", "$x_y, $-z in", "$--x in", "$x in$l",
      "$x in(", "$x inx", "$x in-", "$x in_", "$x in\\", "$x in\u00e9", "$x\n/* c */ in", "$x /* c */, $y in",
      "$x,/* c */$y in", "$x\r\nin", "$x\fin", "$x#{y} in", "$x\\79 in", "$x\u00e9 in", "$ in", "$1 in", "x in",
      "$x", "$x,", "$x, in", "$x $y in", "$x i", "$x in", "$x on", "$x, $y, in", "$x$y in", "$x,$ in",
  };
  for (const char* header : headers) {
    expect_same_with_lean_paths(std::string("a {@each ") + header + " $l {b: $x}}");
    expect_same_with_lean_paths(std::string("@each ") + header + " a b {c {d: $x}}");
    expect_same_with_lean_paths(std::string("@each ") + header);
  }
  const std::string source = "$l: 1 2; a {@each $x in $l {b: $x}}";
  EXPECT_EQ(compile_to_text(source, true), compile_to_text(source, false));
  EXPECT_EQ(compile_to_text(source, true), "a {\n  b: 1;\n  b: 2;\n}\n");
}

TEST(LeanPaths, PlainDeclarationsCompileAsTheFullReaders) {
  // A declaration of a plain name and one plain word keeps the name interned and the word as
  // source text; the evaluator reads those forms apart from the literal the full readers make.
  const char* const inputs[] = {
      ".a {b: c}", ".a {b: c; d: e f; g: c}", ".a {b_c: d; b-c: e}", ".a {B: C}", ".a {-b: -c}",
      ".a {b: red; c: null; d: true}", ".a {b: c !important}", ".a {b: c; --d: e}", ".a {--b: c}",
      ".a {font: bold {family: c; size: d}}", ".a {font: {family: c}}", ".a {b: c {d: e}}",
      "@mixin m {b: c} .a {@include m; @include m} .d {@include m}", "@mixin m {b: c} @include m;",
      "@mixin m {b: c; @include m} .a {@include m}", "@mixin m($n) {b: c; @if $n > 0 {@include m($n - 1)}} .a {@include m(3)}",
      "@media screen {.a {b: c}}", "@keyframes k {from {b: c} to {b: d}}", "@font-face {b: c}",
      ".a {b: c; .d {e: f}}", ".a {&:hover {b: c}}", "@function f() {b: c; @return 1}", ".a {b: #{c}}",
      ".a {b#{c}: d}", ".a {b\\63: d}", ".a {b: c\\64}", ".a {@at-root {b: c}}",
  };
  for (const char* input : inputs) {
    SCOPED_TRACE(input);
    EXPECT_EQ(compile_to_text(input, true), compile_to_text(input, false));
  }
  EXPECT_EQ(compile_to_text(".a {b: c; d: e}", true), ".a {\n  b: c;\n  d: e;\n}\n");
  // Endless inclusion: the evaluator's depth limit is met at the same place, for every
  // position of the declaration among the levels of a round (at one of them, at its value).
  for (int wrappers = 0; wrappers < 4; ++wrappers) {
    std::string source = "@mixin m {";
    for (int i = 0; i < wrappers; ++i) source += "@if true {";
    source += "b: c;";
    for (int i = 0; i < wrappers; ++i) source += "}";
    source += " @include m} .a {@include m}";
    SCOPED_TRACE(source);
    const std::string lean = compile_to_text(source, true);
    EXPECT_NE(lean.find("Nesting too deep."), std::string::npos);
    EXPECT_EQ(lean, compile_to_text(source, false));
  }
}

TEST(LeanPaths, ExtendRulesMatchTheFullReader) {
  // The lean @extend reader takes one plain target up to the statement's end; each input is
  // parsed and compiled both ways (errors included).
  const char* const inputs[] = {
      ".a {b: c} .d {@extend .a}", ".a {b: c} .d {@extend .a;}", ".a {b: c} .d {@extend .a ;}",
      ".a {b: c} .d {@extend .a\n}", ".a {b: c} .d {@extend\t.a\t;}", ".a {b: c} .d {@extend  .a;e: f}",
      "%a {b: c} .d {@extend %a}", "#a {b: c} .d {@extend #a}", ".a-b_c {b: c} .d {@extend .a-b_c}",
      ".-a {b: c} .d {@extend .-a}", ".--a {b: c} .d {@extend .--a}", ".url {b: c} .d {@extend .url}",
      ".u {b: c} .d {@extend .u}", ".d {@extend .missing}", ".d {@extend .missing !optional}",
      ".a {b: c} .d {@extend .a !optional}", ".a {b: c} .d {@extend .a!optional}", ".a {b: c} .d {@extend .a, .e}",
      ".a.e {b: c} .d {@extend .a.e}", ".a {b: c} .d {@extend .a .e}", ".a {b: c} .d {@extend .a /* x */}",
      ".a {b: c} .d {@extend /* x */ .a}", ".a {b: c} .d {@extend .a // x\n}", ".a {b: c} .d {@extend .a\r\n}",
      ".a {b: c} .d {@extend .a\f}", ".a {b: c} .d {@extend .#{a}}", ".a {b: c} .d {@extend .a#{b}}",
      ".a\\62 {b: c} .d {@extend .a\\62}", ".é {b: c} .d {@extend .é}", ".a {b: c} .d {@extend a}",
      ".a {b: c} .d {@extend .1a}", ".a {b: c} .d {@extend .}", ".a {b: c} .d {@extend #}", ".a {b: c} .d {@extend #{}}",
      ".a {b: c} .d {@extend.a}", ".a {b: c} .d {@extend}", ".a {b: c} .d {@extend ;}", ".a {b: c} .d {@extend .a",
      ".a {b: c} .d {@extend .a {}}", ".a {b: c} .d {@extend-a .a}", ".a {b: c} .d {@EXTEND .a}", "@extend .a;",
      ".a {b: c} @mixin m {@extend .a} .d {@include m}", ".a {b: c} .d {e: f {@extend .a}}",
      ".a {b: c} @media screen {.d {@extend .a}}", "@media screen {.a {b: c} .d {@extend .a}}",
      ".a {b: c} .d {@at-root {@extend .a}}", "@function f() {@extend .a; @return 1} .d {e: f()}",
      ".a {b: c} .d {@extend .a; @extend .a}", ".a {b: c} .d {@extend .e} .e {@extend .a}",
  };
  for (const char* input : inputs) {
    expect_same_with_lean_paths(input);
    SCOPED_TRACE(input);
    EXPECT_EQ(compile_to_text(input, true), compile_to_text(input, false));
  }
  EXPECT_EQ(compile_to_text(".a {b: c} .d {@extend .a }", true), ".a, .d {\n  b: c;\n}\n");
  const std::string plain_css = ".a {b: c} .d {@extend .a}";
  expect_same_with_lean_paths(plain_css, InputSyntax::Css);
  expect_same_with_lean_paths(".a\n  b: c\n.d\n  @extend .a\n", InputSyntax::Indented);
  // Cut after every byte, the reader meets every way a statement can stop short.
  const std::string block = ".d {@extend .a-b ; @extend\n%c\n}";
  for (size_t cut = 0; cut <= block.size(); ++cut) {
    expect_same_with_lean_paths(block.substr(0, cut));
    expect_same_with_lean_paths(block.substr(0, cut) + "}");
  }
}

TEST(LeanPaths, AtRuleNamesMatchTheFullReader) {
  // A plain at-rule name is taken from its bytes and dispatched by name; anything else about
  // the name is the interpolated reader's. Each input in each frame, errors included.
  const char* const rules[] = {
      "@foo", "@foo;", "@foo bar;", "@foo{}", "@foo bar {b: c}", "@-moz-document x {}", "@--x y;", "@f#{o}o y;",
      "@#{foo} y;", "@\\66oo y;", "@f\\6fo;", "@fo\u00e9 y;", "@é y;", "@foo/* x */ y;", "@foo\n;", "@ foo;",
      "@;", "@", "@1x;", "@EXTEND .a;", "@Media x {}", "@media x {b: c}", "@supports (a: b) {b: c}",
      "@include m;", "@include m() {}", "@content;", "@if true {} @else {}", "@else {}", "@return 1;",
      "@each $x in a b {}", "@for $i from 1 to 2 {}", "@while false {}", "@debug 1;", "@warn 1;", "@error 1;",
      "@at-root {}", "@at-root .a {}", "@extend .a;", "@extend .a .b;", "@import 'a.css';", "@use 'sass:math';",
      "@forward 'a';", "@mixin m {}", "@function f() {@return 1}", "@charset 'utf-8';", "@media#{x} {}",
      "@if#{x} {}", "@include#{x};", "@e;", "@eac;", "@eachx $a in b {}", "@include-x;", "@functions;",
      // "@else" and keywords spelled otherwise than as plain bytes.
      "@if true {} @elseif false {}", "@if true {} @ELSE {}", "@if true {}@else{}", "@if true {} @else\\69 f false {}",
      "@if true {} @else/**/{}", "@if true {} @elsex {}", "@if true {}\r\n@else {}", "@if true {} @else\u00e9 {}",
      "@for $i FROM 1 THROUGH 2 {}", "@for $i fr\\6fm 1 t\\6f 2 {}", "@for $i from 1 throughx 2 {}",
      "@use 'a' AS b;", "@forward 'a' SHOW b;",
  };
  const char* const frames[] = {"%s", ".a {%s}", "@mixin m {%s}", ".a {b: c; %s d: e}"};
  for (const char* rule : rules) {
    for (const char* frame : frames) expect_same_with_lean_paths(in_frame(frame, rule));
    expect_same_with_lean_paths(in_frame(".a {%s}", rule), InputSyntax::Css);
    expect_same_with_lean_paths(rule, InputSyntax::Css);
  }
}

TEST(LeanPaths, OtherSyntaxesMatchTheFullReaders) {
  const char* const css_inputs[] = {".foo {a: b}", "a:hover {a: b c}", "div {a: b, c}", "a {b: c d !important}",
                                     "a b {c: d}", "a {b: $c}", "a {b: #{c}}", "a {b: #{$c}}", "a {--b: #{$c}}"};
  for (const char* input : css_inputs) expect_same_with_lean_paths(input, InputSyntax::Css);
  const char* const indented_inputs[] = {".foo\n  a: b\n", "a:hover\n  b: c d\n", "div\n  a: b, c\n",
                                         "a\n  b: c\n  d: e\n"};
  for (const char* input : indented_inputs) expect_same_with_lean_paths(input, InputSyntax::Indented);
}

TEST(LeanPaths, TreeTextsOutliveTheSourceMap) {
  // Plain texts of the tree are views of the source file, which the stylesheet keeps alive.
  StylesheetPtr sheet;
  std::string expected;
  {
    SourceMap map;
    SourceFilePtr file = map.add_file("lean.scss", std::string(".foo {a: b; c: #abc red 1px}\n// note\nd e {f: g}"));
    StylesheetParser parser(Lexer::from_file(*file).take_value(), InputSyntax::Scss, "lean.scss", nullptr,
                            SourceSpan::empty_at(file->begin()));
    sheet = parser.parse_stylesheet().take_value();
    sheet->write_debug(expected);
  }
  std::string after;
  sheet->write_debug(after);
  EXPECT_EQ(after, expected);
  EXPECT_NE(after.find("note"), std::string::npos);
}

TEST(LeanPaths, ValuesAtTheNestingLimitMatchTheFullReaders) {
  // Rules nested up to and past the limit, so that the value's own levels meet it: a lean
  // reading enters the levels the full reader enters, or gives way where it cannot.
  const uint32_t limit = ValueParser::kMaxNestingDepth;
  for (const char* value : {"f(c) d", "f(c)", "f(g(1), 2)", "c d"}) {
    for (uint32_t rules = limit - 4; rules <= limit; ++rules) {
      std::string source;
      for (uint32_t i = 0; i < rules; ++i) source += ".a{";
      source += "b: ";
      source += value;
      source += std::string(rules, '}');
      std::string lean, full;
      run_on_large_stack([&] {
        lean = parsed_debug_text(source, InputSyntax::Scss, true);
        full = parsed_debug_text(source, InputSyntax::Scss, false);
      });
      EXPECT_EQ(lean, full) << value << " in " << rules << " rules";
    }
  }
}

TEST(LeanPaths, DeepNestingMatchesTheFullReaders) {
  // The nesting limit is reached at the same place either way.
  std::string source;
  for (int i = 0; i < 300; ++i) source += ".a{b: c; ";
  for (int i = 0; i < 300; ++i) source += "}";
  expect_same_with_lean_paths(source);
  std::string shallow;
  for (int i = 0; i < 254; ++i) shallow += ".a{";
  shallow += "b: c d, e; $f: 1 + 2 * $g";
  for (int i = 0; i < 254; ++i) shallow += "}";
  expect_same_with_lean_paths(shallow);
}

}  // namespace
}  // namespace tovin
