// The evaluator's shortcuts against its general paths: stylesheets aimed at each shortcut
// compile to the same CSS, the same error and the same messages with the switch on and off
// (where it can be switched), in both output styles; and with it off the shortcuts leave the
// state they would fill untouched, so that what ran was the general path.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "ast/stmt_records.h"
#include "ast/stylesheet.h"
#include "compile/builtin_wiring.h"
#include "compile/compile_source.h"
#include "error/sass_error.h"
#include "evaluate/environment.h"
#include "evaluate/visitor.h"
#include "lexer/lexer.h"
#include "options/compile_options.h"
#include "parse/stylesheet_parser.h"
#include "source/source_map.h"
#include "support/memory_fs.h"
#include "support/scoped_shortcuts.h"
#include "support/visitor_test_access.h"
#include "value/sass_map.h"

namespace tovin::evaluator_shortcuts_test {
namespace {

using testing_shortcuts::ScopedShortcuts;

// An aggregate filled by position. The last two members have defaults, so a plain case gives just
// its name and source, while a failing case without further files has to write an empty `{}`
// before `true`, as "a failing update" does.
struct ShortcutCase {
  // Doubles as the test's name once other characters are turned into underscores. Two cases must
  // still differ after that: "a-b" and "a b" would both become "a_b", and gtest refuses duplicate
  // names.
  const char* name;
  const char* source;
  // Further files the source loads, by path.
  std::vector<std::pair<std::string, std::string>> files = {};
  // Whether the compile ends in an error: the error path is compared as well.
  bool fails = false;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ShortcutCase. Without it a failing case would be shown as a dump of the struct's bytes instead
// of its name.
void PrintTo(const ShortcutCase& c, std::ostream* os) { *os << c.name; }

// The `scss` delimiter on the raw strings is needed: a source such as the "repeated media rules"
// one contains `10px)"`, which would end a raw string written without a delimiter.
const ShortcutCase kCases[] = {
    // The hand-over: update loops where an earlier copy is kept and the variable is later
    // written, in every placement an assignment can have.
    {"list update keeping copies", R"scss(
$l: ();
$kept: ();
@for $i from 1 through 6 {
  $l: append($l, $i, comma);
  @if $i == 3 { $kept: $l; }
}
$before: $l;
$l: append($l, x);
$l: append($l, $l);
a { l: $l; kept: $kept; before: $before; n: length($l); }
)scss"},
    {"map updates keeping copies", R"scss(
@use "sass:map";
$m: ();
$copies: ();
@each $k in a b c d {
  $m: map-merge($m, ($k: 1));
  $copies: append($copies, $m);
  $m: map.set($m, $k, 2);
}
$m: map-remove($m, b, c);
$m: map.set($m, e, f, g);
a { m: inspect($m); copies: inspect($copies); }
)scss"},
    {"updates in nested scopes, functions and globals", R"scss(
$g: 1 2;
@function grow($l, $n) {
  @for $i from 1 through $n { $l: append($l, $i); }
  @return $l;
}
@mixin add($x) {
  $g: append($g, $x) !global;
  $local: 0;
  $local: append($local, $x);
  b: $local;
}
a {
  $g: append($g, shadow);
  c: $g;
  @include add(3);
  @include add(4);
  d: grow($g, 2);
}
e { g: $g; }
@if true { $g: append($g, flow); }
f { g: $g; }
)scss"},
    {"a user function named like a built-in takes no hand-over", R"scss(
@function append($l, $x) { @return $x $l; }
$l: 1;
@for $i from 2 through 4 { $l: append($l, $i); }
a { l: $l; }
)scss"},
    {"a failing update", R"scss(
$l: 1 2;
$l: append($l, 3, $separator: bogus);
)scss",
     {}, true},
    // Variable places, scopes and closures.
    {"closures, shadowing and nested scopes", R"scss(
$x: outer;
@function read() { @return $x; }
@mixin m($x: param) {
  inner: $x read();
  @content;
  $x: changed;
  after: $x;
}
a {
  $x: rule;
  b: read();
  @include m { content: $x; $x: in-content; }
  c: $x;
  .nested { $x: nested; d: $x; }
  e: $x;
}
$x: again;
f { g: read(); }
)scss"},
    {"many variables in one scope", R"scss(
@for $i from 1 through 40 { $v: $i; }
$a1: 1; $a2: 2; $a3: 3; $a4: 4; $a5: 5; $a6: 6; $a7: 7; $a8: 8; $a9: 9; $a10: 10; $a11: 11;
$a12: 12; $a13: 13; $a14: 14; $a15: 15; $a16: 16; $a17: 17; $a18: 18; $a19: 19; $a20: 20;
a {
  sum: $a1 + $a2 + $a3 + $a4 + $a5 + $a6 + $a7 + $a8 + $a9 + $a10 + $a11 + $a12 + $a13 + $a14;
  more: $a15 $a16 $a17 $a18 $a19 $a20;
  $a3: local; $a17: local;
  shadowed: $a3 $a17 $a1;
}
b { back: $a3 $a17; missing: variable-exists(a21) global-variable-exists(a20); }
)scss"},
    {"!global from every depth", R"scss(
$count: 0;
@mixin bump { $count: $count + 1 !global; }
@function twice() { $count: $count + 2 !global; @return $count; }
a {
  @include bump;
  @each $i in 1 2 { @include bump; }
  b: twice();
  @if true { $fresh: made !global; }
}
c { count: $count; fresh: $fresh; }
)scss"},
    {"an undefined variable after its scope ended", R"scss(
a { $only-here: 1; b: $only-here; }
c { d: $only-here; }
)scss",
     {}, true},
    {"@import into a scope", R"scss(
$outer: 1;
a {
  @import "vars.scss";
  b: $from-import $outer;
  @include from-import;
}
c { d: global-variable-exists(from-import); e: $outer; }
)scss",
     {{"vars.scss", "$from-import: imported;\n$outer: 2 !global;\n@mixin from-import { f: $from-import; }\n"}}},
    {"module variables, namespaces and forwarded prefixes", R"scss(
@use "one.scss";
@use "two.scss";
@use "three.scss" as t;
@use "fwd.scss";
one.$v: changed;
a {
  b: one.$v two.$v t.$v;
  c: one.f() two.f() t.f();
  d: fwd.$p-w fwd.p-g() fwd.$p-w fwd.p-g();
  @include fwd.p-m;
  @for $i from 1 through 3 { e: one.$v two.f() fwd.$p-w; }
}
)scss",
     {{"one.scss", "$v: one;\n@function f() { @return $v; }\n"},
      {"two.scss", "$v: two;\n@function f() { @return two-f; }\n"},
      {"three.scss", "$v: three;\n@function f() { @return three-f; }\n"},
      {"fwd.scss", "@forward \"inner.scss\" as p-*;\n"},
      {"inner.scss", "$w: inner-w;\n@function g() { @return inner-g; }\n@mixin m { m: $w; }\n"}}},
    {"more namespaces than places remembered", R"scss(
@use "sass:math";
@use "sass:map";
@use "sass:list";
@use "sass:string";
@use "sass:meta";
@use "sass:color";
@use "sass:selector";
@use "m1.scss";
@use "m2.scss";
@use "m3.scss";
a {
  @for $i from 1 through 3 {
    b: math.$pi m1.$v m2.$v m3.$v list.length(1 2) string.length(ab) map.get((k: $i), k);
    c: meta.type-of(m1.$v) color.red(#102030) selector.nest(".a", ".b");
  }
}
)scss",
     {{"m1.scss", "$v: m1;\n"}, {"m2.scss", "$v: m2;\n"}, {"m3.scss", "$v: m3;\n"}}},
    // Calls: recursion, arguments, content blocks.
    {"recursive functions and mixins", R"scss(
@function fib($n) { @if $n < 2 { @return $n; } @return fib($n - 1) + fib($n - 2); }
@function sum($list...) { $s: 0; @each $x in $list { $s: $s + $x; } @return $s; }
@mixin nest($n) {
  @if $n > 0 { .level-#{$n} { n: $n; @include nest($n - 1); } }
}
a { b: fib(12); c: sum(1, 2, 3, 4); d: sum(); }
@include nest(4);
)scss"},
    {"arguments by position, name and rest", R"scss(
@function f($a, $b: 2, $c...) { @return $a $b length($c) inspect(keywords($c)); }
a {
  b: f(1);
  c: f(1, 3, 4, 5);
  d: f($a: 1, $b: 5);
  e: f(1, $x: 9);
  f: f((1 2 3)...);
  g: f(1, (k: v)...);
  h: call(get-function(f), 7, 8);
}
)scss"},
    {"too many arguments", R"scss(
@function f($a) { @return $a; }
a { b: f(1, 2); }
)scss",
     {}, true},
    {"a missing argument", R"scss(
@mixin m($a, $b) { c: $a $b; }
a { @include m(1); }
)scss",
     {}, true},
    {"content blocks at every depth", R"scss(
@mixin outer { .o { @content(1); } }
@mixin inner($x) { .i { @content($x * 2); } }
@mixin twice { @content; @content; }
$top: top;
a {
  $rule: rule;
  @include outer using ($v) {
    v: $v $rule $top;
    @include inner($v) using ($w) {
      w: $w $v $rule;
      @include twice { t: $w; }
    }
  }
}
@for $i from 1 through 3 {
  @include twice { .loop-#{$i} { i: $i; } }
}
)scss"},
    // Remembered callable scopes: lookups from deep scopes pass the scopes between, until a
    // function or mixin is declared in one of those.
    {"callables declared in scopes that deeper lookups passed", R"scss(
@use "sass:meta";
@mixin wrap { @content; }
@mixin m { m: global; }
@function f() { @return global; }
a {
  b {
    c {
      @function g() { @return f(); }
      $g: meta.get-function(g) !global;
      before: meta.call($g);
      @include wrap { @include wrap { .c { @include m; } } }
    }
    @function f() { @return in-rule; }
    @mixin m { m: in-rule; }
    after: meta.call($g);
    @include wrap { @include wrap { .d { @include m; e: f(); } } }
  }
  @include m;
  outside: f();
}
)scss"},
    {"variables declared in scopes that deeper lookups passed", R"scss(
@use "sass:meta";
@mixin wrap { @content; }
$v: global;
a {
  b {
    c {
      @function g() { @return $v; }
      $g: meta.get-function(g) !global;
      before: meta.call($g);
      @include wrap { @include wrap { .c { v: $v; $w: local; w: $w; } } }
    }
    $v: in-rule;
    after: meta.call($g);
    @include wrap { @include wrap { .d { v: $v; @include wrap { $v: deeper; e: $v; } f: $v; } } }
  }
  outside: $v;
}
)scss"},
    // Declarations: the plain view and the whole record.
    {"plain and computed declarations", R"scss(
$n: null;
.plain { color: red; margin: 0 auto; font: 12px/1.5 serif; --custom: value; --empty-ish: ; }
.computed { a: 1px + 2px; b: $n; c: (); --d: #{1 + 1}; e: 'quoted'; }
.nested { font: { family: serif; size: 12px; weight: bold; } border: 1px { left: 0; } }
.name-#{1 + 1} { #{a}-#{b}: c; plain: text; }
@media print { .in-media { color: blue; } }
)scss"},
    {"an empty custom property", R"scss(
$n: null;
a { --x:#{$n}; }
)scss",
     {}, true},
    {"a declaration outside a rule", R"scss(
@mixin d { color: red; }
@include d;
)scss",
     {}, true},
    // Selectors and @extend.
    {"repeated selectors and extends", R"scss(
%p { p: 1; }
.b { b: 1; }
.a { @extend .b; }
.c { @extend %p; }
.d { @extend .missing !optional; }
@for $i from 1 through 4 {
  .item-#{$i % 2} { w: $i; }
  .item-#{$i % 2}:hover { h: $i; }
  .x { &-suffix { s: $i; } &:not(.y) { n: $i; } & + & { plus: $i; } }
}
@media screen { .mb { in: media; } .m { @extend .mb; } }
.e { .f { @extend .b; } }
)scss"},
    {"an extend of a complex selector", R"scss(
.b .c { b: 1; }
.a { @extend .b .c; }
)scss",
     {}, true},
    {"repeated media rules", R"scss(
@mixin at($q) { @media #{$q} { .r { q: $q; } } }
@for $i from 1 through 3 {
  @include at("screen and (min-width: 10px)");
  @media print { .p { i: $i; @media (max-width: 5px) { .n { i: $i; } } } }
}
)scss"},
    // Operators, interpolation and loops.
    {"operators joining texts", R"scss(
$q: "quoted";
a {
  b: 1px + foo; c: true + x; d: null + 1; e: 1 - a; f: "a" + 1; g: 1/2 + a; h: (1 2) + 3;
  i: 0.5 + px; j: a + $q; k: $q + 1.25; l: #{1 + 1}px - 3; m: 1.0 - false; n: 10px/3 + z;
  o: 1e3 + x; p: -0.25 + y; q: "a\a b" + c; r: a - "b"; s: 2 * 3px + z;
}
)scss"},
    {"interpolation of every kind of value", R"scss(
$s: "quoted";
$u: unquoted;
$map: (key: value);
a {
  b: #{$s}-#{$u}-#{1.50px}-#{null}-#{(a b)}-#{true};
  c: "#{$s} and #{$u}";
  d: #{"line\a feed"};
  e: #{map-get($map, key)} #{1/3} #{0.1 + 0.2};
  #{$u}: #{$s};
}
.sel-#{$u} { f: g; }
@supports (#{$u}: #{$s}) { .s { g: h; } }
)scss"},
    {"@each over maps, lists and single values", R"scss(
$m: (a: 1, b: 2, c: (x y));
$arg: null;
@function args($a...) { @return $a; }
a {
  @each $k, $v in $m { #{$k}: $v; }
  @each $k, $v, $extra in $m { x-#{$k}: $v inspect($extra); }
  @each $pair in $m { p: $pair; }
  @each $x, $y in (1 2, 3 4, 5) { l: $x inspect($y); }
  @each $x in args(1, 2, 3) { r: $x; }
  @each $x in single { s: $x; }
  @each $x in [1 2] { b: $x; }
}
)scss"},
    // Messages come out in the same order, with the same locations.
    {"warnings and debug output", R"scss(
$l: ();
@for $i from 1 through 3 {
  $l: append($l, $i);
  @warn "step #{$i}: #{$l}";
}
@debug $l;
a { b: $l; }
)scss"},
};

// The outcome of one compile in a form that can be compared piece by piece. `ok` tells which of
// its two meanings `text` has, so it is compared as well as the text.
struct Compiled {
  bool ok = false;
  // The CSS, or the full text of the error.
  std::string text;
  // What the compile wrote on standard error.
  std::string messages;
};

// Builds its options, file system and source map anew on each call, so two runs of one case share
// none of them. It does not touch the switch: the caller must hold a ScopedShortcuts for as long
// as the call lasts.
Compiled compile_case(const ShortcutCase& c, StyleMode style) {
  CompileOptions options = CompileOptions::defaults();
  options.output_style = style;
  // A case without further files keeps the file system of the default options. One with files gets
  // an in-memory one holding just those, under the same paths its source loads, such as
  // "one.scss".
  if (!c.files.empty()) {
    Rc<testing_fs::MemoryFs> fs = Rc<testing_fs::MemoryFs>::make();
    for (const auto& [path, contents] : c.files) fs->add(path, contents);
    options.fs = fs;
  }
  SourceMap map;
  // gtest allows one capture of standard error at a time, so each start needs its matching read
  // before the next compile. Nothing between the two returns early. Starting right before the
  // compile keeps other output out of `messages`.
  testing::internal::CaptureStderr();
  Result<std::string> css = compile_source(c.source, options, map);
  Compiled out;
  out.messages = testing::internal::GetCapturedStderr();
  out.ok = css.ok();
  // An error is turned into text rather than reported as a failure here, because failing cases are
  // compared just like the others. `ok` was taken above, before the CSS is moved out of the
  // result.
  out.text = css.ok() ? std::move(css.value()) : css.error().text();
  return out;
}

// Empty, since each case carries what it needs; TEST_P just requires a fixture class that names
// the parameter type.
class EvaluatorShortcuts : public testing::TestWithParam<ShortcutCase> {};

// The run with the shortcuts on is the yardstick. It is first checked against what the case
// expects, then the run with the switch off must match it in outcome, text and messages, once for
// each output style.
TEST_P(EvaluatorShortcuts, GeneralPathsCompileTheSame) {
  const ShortcutCase& c = GetParam();
  for (StyleMode style : {StyleMode::Expanded, StyleMode::Compressed}) {
    SCOPED_TRACE(style == StyleMode::Expanded ? "expanded" : "compressed");
    // Declared outside the block so that it outlives the switch. The block ends the first
    // ScopedShortcuts before the second is made, so the two never overlap.
    Compiled on;
    {
      ScopedShortcuts shortcuts(true);
      on = compile_case(c, style);
    }
    // Comparing the two runs is not enough: a case with a typing mistake would fail in both with
    // the same error and look equal. With `fails` unset this requires success, and prints the
    // error text if there was one.
    EXPECT_EQ(on.ok, !c.fails) << on.text;
    // Where the switch cannot be turned off there is nothing to compare with. Going on with the
    // loop, rather than returning, still checks the expected outcome in the second style.
    if (!ScopedShortcuts::applies(false)) continue;
    ScopedShortcuts general(false);
    const Compiled off = compile_case(c, style);
    EXPECT_EQ(off.ok, on.ok);
    EXPECT_EQ(off.text, on.text);
    EXPECT_EQ(off.messages, on.messages);
  }
}

// Makes one test for each case; both output styles run inside it, and the trace tells which of
// them failed.
INSTANTIATE_TEST_SUITE_P(Stylesheets, EvaluatorShortcuts, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ShortcutCase>& info) {
                           // gtest accepts only letters, digits and underscores in a parameter's
                           // name. "!global from every depth" becomes "_global_from_every_depth".
                           std::string name = info.param.name;
                           for (char& ch : name) {
                             // The cast is needed because isalnum is undefined for negative
                             // values, which a plain char can hold for bytes outside ASCII.
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return name;
                         });

// Runs `source` through a visitor of its own, so that its state can be read afterwards.
struct VisitedStylesheet {
  // The parser is given the address of these options, so the struct is filled in place and passed
  // by reference. Members are destroyed in reverse order, which ends the visitor before the map
  // and options it was built with.
  CompileOptions options = CompileOptions::defaults();
  SourceMap map;
  std::unique_ptr<Visitor> visitor;
  StylesheetPtr sheet;
};

// Parses without evaluating, so that a test can visit the statements one at a time. The results
// are taken without a check, so `source` must lex and parse cleanly; errors in evaluation are left
// to the caller to test.
void parse_source(VisitedStylesheet& run, const char* source) {
  SourceFilePtr file = run.map.add_file("stdin", source);
  const SourceSpan start = SourceSpan::empty_at(file->begin());
  StylesheetParser parser(Lexer::from_file(*file).take_value(), InputSyntax::Scss, "stdin", &run.options, start);
  run.sheet = parser.parse_stylesheet().take_value();
  // A fresh environment for each run: a `$m` set in one run cannot be found in another.
  run.visitor = std::make_unique<Visitor>(run.options, run.map, start, Environment::make(), builtin_library());
}

// Returns nothing because ASSERT_TRUE needs a void function. A failure leaves this function alone;
// the caller carries on after it.
void visit_source(VisitedStylesheet& run, const char* source) {
  parse_source(run, source);
  Status visited = run.visitor->visit_stylesheet(*run.sheet);
  ASSERT_TRUE(visited.ok()) << visited.error().message();
}

// Where the entries of the map in `$m` are kept.
const void* map_storage(const VisitedStylesheet& run) {
  // The name is given without its `$`, and no namespace is passed. This handle on the map ends
  // when the function returns, which the hand-over test relies on: one still alive during the next
  // statement would be a second handle to the same map.
  Result<SassValue> m = VisitorTestAccess::environment(*run.visitor)
                            ->get_var(std::nullopt, Identifier::from_text("m"), SourceSpan());
  // Null stands for a variable that is missing or not a map. The address is meant for comparing,
  // not for reading through, since a later statement may replace the map.
  return m.ok() && m.value().kind() == SassValue::Kind::Map ? m.value().as_map().entries().data() : nullptr;
}

// `$m: map-remove($m, ...)` hands the variable's only handle to the built-in, which changes the
// map where it is, also with a calculation among the other arguments; with the switch off the
// variable keeps its map while the call runs, so the call copies it.
TEST(EvaluatorShortcutsOff, HandOverGivesTheBuiltInTheOnlyHandle) {
  // Tells whether the map stayed at the same address across the update. The checks inside are
  // EXPECT ones because the lambda returns a bool, and ASSERT works only where nothing is
  // returned.
  auto storage_kept = [](bool shortcuts, const std::string& update) {
    ScopedShortcuts switched(shortcuts);
    VisitedStylesheet run;
    const std::string source = "$m: (a: 1, b: 2, c: 3);\n" + update;
    parse_source(run, source.c_str());
    // Statement 0 sets `$m` and statement 1 updates it, so `update` has to be a single statement.
    // Visiting them apart lets the address be read in between.
    const AstStmt* stmt = run.sheet->body.begin();
    EXPECT_TRUE(run.visitor->visit_stmt(stmt[0]).ok());
    const void* before = map_storage(run);
    EXPECT_TRUE(run.visitor->visit_stmt(stmt[1]).ok());
    const void* after = map_storage(run);
    // Two null addresses would compare equal and pass for kept storage, so the map must really be
    // there at the end.
    EXPECT_NE(after, nullptr);
    return before == after;
  };
  // Both updates take out `b` and leave `a` and `c`. In the second, 1px + 2% mixes units that
  // cannot be combined, so it stays a calculation; it is no key of the map and removes nothing.
  for (const std::string update : {"$m: map-remove($m, b);\n", "$m: map-remove($m, calc(1px + #{1 + 1}%), b);\n"}) {
    EXPECT_TRUE(storage_kept(true, update)) << update;
    if (ScopedShortcuts::applies(false)) {
      // The addresses are sure to differ here: the variable still holds the old map while the copy
      // is made, so the copy cannot be given the same storage.
      EXPECT_FALSE(storage_kept(false, update)) << update;
    }
  }
}

// What the shortcuts leave behind when they run, and do not when the switch is off: the
// selector and media memos stay empty, and a top-level rule that only extends gets a node.
TEST(EvaluatorShortcutsOff, LeaveTheStateTheyWouldFillUntouched) {
  // The order matters: the lookups below take statement 2 as the `.b:hover` rule and statement 4
  // as the media rule. `.c` is the one rule that does nothing but extend, which the node count at
  // the end depends on.
  const char* const source =
      ".a { x: y; }\n.a { x: z; }\n.b:hover { x: y; }\n.c { @extend .a; }\n"
      "@media print { .d { x: y; } }\n";
  // Plain values copied out of the run, because the visitor and its memos are gone once `run_with`
  // returns.
  struct Seen {
    bool plain_memo = false;
    bool rule_memo = false;
    bool media_memo = false;
    size_t nodes = 0;
  };
  auto run_with = [&](bool shortcuts) {
    ScopedShortcuts switched(shortcuts);
    VisitedStylesheet run;
    visit_source(run, source);
    auto& memo = VisitorTestAccess::memo(*run.visitor);
    Seen seen;
    SelectorList list;
    // Whether the memo has an entry is what counts; the list it fills in is not looked at.
    seen.plain_memo = memo.selector_memo.find(".a", true, true, SourceSpan(), list);
    SelectorList pseudo;
    bool contains_parent = false;
    // The lookup below passes the span of this very rule, taken from the parsed sheet, so the
    // sheet has to be still alive here.
    const AstRuleSet& hover = run.sheet->body.begin()[2].get<AstRuleSet>();
    seen.rule_memo =
        memo.rule_selector_memo.find(".b:hover", true, true, hover.selector_span(), pseudo, contains_parent);
    const AstMedia& media = run.sheet->body.begin()[4].get<AstMedia>();
    seen.media_memo = memo.media_query_memo.find("print", media.query_span) != nullptr;
    seen.nodes = run.visitor->tree().size();
    return seen;
  };
  // This run comes first and is checked before the skip, so the filled memos are tested also where
  // the shortcuts cannot be turned off.
  const Seen on = run_with(true);
  EXPECT_TRUE(on.plain_memo);
  EXPECT_TRUE(on.rule_memo);
  EXPECT_TRUE(on.media_memo);
  if (!ScopedShortcuts::applies(false)) GTEST_SKIP() << "the shortcuts are always on here";
  const Seen off = run_with(false);
  EXPECT_FALSE(off.plain_memo);
  EXPECT_FALSE(off.rule_memo);
  EXPECT_FALSE(off.media_memo);
  // Compares the two runs instead of fixing a total, so a change in how many nodes the other
  // statements make does not matter. A second rule that only extends would raise the difference to
  // 2.
  EXPECT_EQ(off.nodes, on.nodes + 1);  // the extending rule's node
}

}  // namespace
}  // namespace tovin::evaluator_shortcuts_test
