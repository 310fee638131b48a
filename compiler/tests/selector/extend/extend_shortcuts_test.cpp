// The extension store's shortcuts against its general steps: whole stylesheets compiled with the
// shortcuts on and off give the same CSS, the same error and the same warnings, byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compile/compile_source.h"
#include "error/sass_error.h"
#include "options/compile_options.h"
#include "selector/extend/extension_store.h"
#include "source/source_map.h"
#include "support/selector_test_support.h"
#include "support/scoped_shortcuts.h"

namespace tovin::extend_shortcuts_test {
namespace {

using testing_shortcuts::ScopedShortcuts;

// What a compile gives: its CSS or its error's full text, and what it wrote on standard error.
struct Outcome {
  bool ok = false;
  std::string text;
  // Kept apart from text because a compile that succeeds can still write here, as the last entry
  // of kCases does with its @warn and @debug.
  std::string stderr_text;
};

// Compiles one source from scratch with default options, so that two calls on the same source
// differ only in the switch. A failed compile is not a test failure here: it comes back with ok
// false, and the caller decides whether that was expected.
Outcome compile_with(const std::string& source, bool shortcuts) {
  // The guard is a named object so that it lives until the function returns and covers the whole
  // compile; an unnamed temporary would be destroyed at the end of this line.
  const ScopedShortcuts scope(shortcuts);
  SourceMap map;
  // Googletest allows one capture of standard error at a time, so this start must be matched by
  // the GetCapturedStderr below before the next call. Nothing between the two returns early.
  testing::internal::CaptureStderr();
  Result<std::string> css = compile_source(source, CompileOptions::defaults(), map);
  Outcome outcome;
  outcome.stderr_text = testing::internal::GetCapturedStderr();
  outcome.ok = css.ok();
  outcome.text = css.ok() ? css.value() : css.error().text();
  return outcome;
}

struct Case {
  const char* name;
  const char* source;
  // Entries that leave this out must compile. Those that set it must fail in both modes, and their
  // error texts are then what gets compared.
  bool fails = false;
};

// Each stylesheet reaches one shortcut or more: the @for loops make the chains and fan-outs long
// enough for the aliases, the deferred lists and tails, the hashed entries and the linked lists.
const Case kCases[] = {
    {"a forward chain of names",
     ".a0 {x: 0}\n"
     "@for $i from 1 through 40 { .a#{$i} { @extend .a#{$i - 1}; } }\n"
     ".a20 {y: 1}\n.a40 {z: 2}\n"},
    {"a forward chain whose links write, then a complex extender of a middle link",
     ".a0 {x: 0}\n"
     "@for $i from 1 through 12 { .a#{$i} { w: $i; @extend .a#{$i - 1}; } }\n"
     ".p .q { @extend .a6; }\n.a3 {v: 3}\n"},
    {"a backward chain past trimming, one link writing",
     "@for $i from 130 through 1 { .a#{$i} { @extend .a#{$i - 1}; } }\n"
     ".a60 {w: 1}\n.a0 {x: 0}\n.a120 {y: 2}\n"},
    {"a backward chain with a complex extender of its last link, a link written before and links in media",
     ".p .q { @extend .a110; }\n.a5 {v: 1}\n"
     "@for $i from 110 through 1 { .a#{$i} { @extend .a#{$i - 1}; } }\n"
     "@media print { .a0 {x: 0} .a55 {y: 1} }\n"},
    {"a backward chain extended again at its end",
     "@for $i from 105 through 1 { .a#{$i} { @extend .a#{$i - 1}; } }\n"
     ".z { @extend .a105; }\n.a0 {x: 0}\n.a3 {y: 1}\n"},
    {"mixed chains: forward, backward and a loop",
     ".b {@extend .a}\n.a {x: 1}\n.c {@extend .b}\n.e {@extend .d}\n.d {@extend .c}\n"
     ".a {@extend .e}\n.d {y: 2}\n%p {@extend .d}\n.f %p {z: 3}\n"},
    {"a fan-out of simple extenders past trimming, then rewrites of its members",
     "%p {x: 0}\n.t %p {y: 1}\n"
     "@for $i from 1 through 120 { .r#{$i} { @extend %p; } }\n"
     ".z {@extend .r7}\n.k.m {@extend .r50}\n.n :is(.s) {@extend %p}\n.w {@extend .s}\n.r3 {@extend %p}\n"},
    {"a fan-out of compound and complex extenders",
     ".a {x: 0}\n.a.b {y: 1}\n"
     "@for $i from 1 through 15 { .c#{$i}.d, .e .f#{$i} { @extend .a; } }\n"
     ".g > .h + .i { @extend .b; }\n"},
    {"compound and complex targets and rules",
     ".a.b {x: 1}\n.x .a > .y {y: 2}\n.a:hover, :not(.a) {z: 3}\n.p ~ .a.q {w: 4}\n"
     ".b1 {@extend .a}\n.b2 .b3 {@extend .a}\n.q2 {@extend .q; @extend .b}\n"},
    {"rules of one name repeated before and after the extension, sharing their lists",
     "@mixin m { .a {x: 1} }\n@include m; @include m;\n.a {y: 2}\n.b {@extend .a}\n"
     "@include m;\n.a {z: 3}\n.a, .c {w: 4}\n.c {@extend .b}\n#i {v: 5}\n.d {@extend #i}\n#i {u: 6}\n"},
    {"extends inside media rules",
     "@media screen { .a {x: 1} .b {@extend .a} }\n.a {y: 2}\n"
     "@media print { .c {@extend .a} .d {@extend .c} }\n"},
    {"the same extension from different media rules",
     ".a {x: 1}\n@media screen { .b {@extend .a} }\n@media print { .b {@extend .a} }\n", true},
    {"optional extends, with and without a match",
     ".a {x: 1}\n.b {@extend .a !optional}\n.c {@extend .missing !optional}\n"
     ".d {@extend .a !optional; @extend .a}\n"},
    {"placeholders extended and left unwritten",
     "%p {x: 1}\n%q {y: 2}\n.a {@extend %p}\n%r {@extend %q}\n.b {@extend %r}\n.c %p {z: 3}\n"},
    {"a target list and interpolated targets",
     ".a {x: 1}\n.b {y: 2}\n.c {@extend .a, .b}\n$t: \".b\";\n.d {@extend #{$t}}\n"},
    {"a compound target", ".a.b {x: 1}\n.c {@extend .a.b}\n", true},
    {"nested rules and parent selectors",
     ".a {x: 1; .b & {y: 2} &-s {z: 3}}\n.c { .d {@extend .a} }\n.e {w: 4; @extend .a}\n"},
    {"selector.extend and selector.replace",
     "@use \"sass:selector\";\n"
     "x {\n"
     "  a: selector.extend(\"a.b .c\", \".b\", \".d\");\n"
     "  b: selector.extend(\".a .b\", \".b\", \".x .y, .z\");\n"
     "  c: selector.replace(\"a.b .c\", \".b\", \".d\");\n"
     "  d: selector.replace(\".a\", \".a\", \".b.c\");\n"
     "  e: selector.extend(\".a.b\", \".a.b\", \".c\");\n"
     "  f: selector.extend(\":is(.a) .b\", \".a\", \".c\");\n"
     "}\n"},
    {"selector.extend of a complex target",
     "@use \"sass:selector\";\nx {a: selector.extend(\".a\", \".p .a\", \".b\")}\n", true},
    {"a compound holding seven extended targets",
     ".x1, .x2, .x3, .x4, .x5, .x6, .x7, .x8, .x9 {\n"
     "  @extend .a; @extend .b; @extend .c; @extend .d; @extend .e; @extend .f; @extend .g;\n}\n"
     ".a.b.c.d.e.f.g {x: y}\n",
     true},
    {"a warning beside the extensions", ".a {x: 1}\n.b {@extend .a; @warn \"w\"}\n@debug \"d\";\n"},
};

TEST(ExtendShortcuts, StylesheetsCompileAlikeWithShortcutsOnAndOff) {
  // Without the switch both runs would take the same path and agree whatever the shortcuts did, so
  // the test is skipped rather than passed.
  if (!kShortcutsSwitchable) GTEST_SKIP() << "the shortcuts are switched only in the reference and fuzz builds";
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const Outcome on = compile_with(c.source, true);
    const Outcome off = compile_with(c.source, false);
    // Ties the result to the table before the two modes are compared. Without it, a stylesheet
    // that failed in both modes for an unrelated reason would still give equal texts and pass. For
    // the compound target fails is true, so on.ok must be false, and the next line asks the same
    // of off.ok.
    EXPECT_EQ(on.ok, !c.fails) << on.text;
    EXPECT_EQ(off.ok, on.ok);
    EXPECT_EQ(off.text, on.text);
    EXPECT_EQ(off.stderr_text, on.stderr_text);
  }
}

// The extend budget trips at the same operation, with the same message and location, either way.
TEST(ExtendShortcuts, BudgetFailsAlikeWithShortcutsOnAndOff) {
  if (!kShortcutsSwitchable) GTEST_SKIP() << "the shortcuts are switched only in the reference and fuzz builds";
  // The extends in each source feed one another. In the first, .a extends .b, .b extends .c and .c
  // extends .a, while the nested .a .b, .b .c and .c .a each extend the remaining name.
  const char* const sources[] = {
      "@x{.a{.b{@extend .c}@extend .b}.b{.c{@extend .a}@extend .c}.c{.a{@extend .b}@extend .a}}",
      ".a:not(.b):is(.c){.b:is(.a,.c){@extend .a}.c:not(.a){@extend .b}.a .b .c{@extend .c}}",
  };
  for (const char* source : sources) {
    SCOPED_TRACE(source);
    const Outcome on = compile_with(source, true);
    const Outcome off = compile_with(source, false);
    EXPECT_FALSE(on.ok);
    // Failing is not enough, since a parse error would also be the same in both modes: the text
    // must hold the budget's own message. Checking on alone covers off too, because the next line
    // requires equal texts.
    EXPECT_NE(on.text.find(ExtendBudget::too_many_message()), std::string::npos) << on.text;
    EXPECT_EQ(off.text, on.text);
  }
}

using namespace selector_test;

SimpleSelector simple_of(const char* text) { return parse_complex(text).components[0].compound().components()[0]; }

// With shortcuts off the general steps run: a rule is filed as it comes (none waits unfiled), and
// a rule that writes nothing is rewritten by later extensions like any other.
TEST(ExtendShortcuts, GeneralStepsRunWithShortcutsOff) {
  if (!kShortcutsSwitchable) GTEST_SKIP() << "the shortcuts are switched only in the reference and fuzz builds";
  for (const bool on : {true, false}) {
    SCOPED_TRACE(on ? "on" : "off");
    const ScopedShortcuts scope(on);
    ExtensionStore store{SourceSpan{}};
    // The handle is kept, not the text: the store rewrites a rule's list through it, so the last
    // check can see whether the extension reached this rule.
    const ExtendedSelector unwritten = store.add_selector(parse_list(".a")).value();
    // Tells the store that the rule writes nothing. With shortcuts on, this lets the later
    // extension pass it by.
    store.forget_unwritten(unwritten);
    ASSERT_TRUE(store.add_selector(parse_list(".c")).ok());
    // Adding .c has made .a the rule before the last. With shortcuts on its name is still waiting
    // unfiled; with them off it was filed on arrival, so there is no name to report.
    EXPECT_EQ(store.name_before_last_rule().as_str(), on ? "a" : "");
    ASSERT_TRUE(store.add_extension(parse_list(".b"), simple_of(".a"), false, nullptr, {}).ok());
    // With shortcuts on the list stays as registered, which cannot show in the CSS because the
    // rule writes none. With them off .b joins it as in an ordinary rule.
    EXPECT_EQ(text_of(unwritten.selector_list()), on ? ".a" : ".a, .b");
  }
}

}  // namespace
}  // namespace tovin::extend_shortcuts_test
