// Recursion in every form the evaluator and the parser know goes 10,000 levels deep, and a
// million levels end in "Nesting too deep." where they went too deep, never in a stack overflow.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "compile/compile_source.h"
#include "error/sass_error.h"
#include "options/compile_options.h"
#include "source/source_map.h"
#include "support/chain_fs.h"

namespace tovin {
namespace {

using testing_fs::ChainFs;

// Compiles each form of recursion at two depths: 10,000 levels must succeed, and 1,000,000 must
// end in an ordinary error. Every entry of kForms is a generator that writes a stylesheet for a
// given depth, with a file system when the recursion runs through loaded files. compile_form joins
// the two and compiles, and both tests run once per entry. A new form needs only a new entry, as
// long as its output ends in a declaration the first test accepts.
std::string repeat(std::string_view unit, int times) {
  std::string out;
  // Reserving up front avoids repeated regrowth: a million copies of "0 * (" make five megabytes.
  out.reserve(unit.size() * static_cast<size_t>(times));
  for (int i = 0; i < times; ++i) out += unit;
  return out;
}

// The generators are plain function pointers, so the lambdas in the table cannot capture anything;
// the depth reaches them only as a parameter.
struct Form {
  const char* name;
  // The stylesheet that recurses `depth` levels.
  std::string (*source)(int depth);
  // The file system it loads from, if any.
  Rc<Fs> (*fs)(int depth) = nullptr;
};

// A recursive function returns 0 at the bottom; the stylesheet writes `a { b: f(depth) }`.
std::string calling(std::string_view function, int depth) {
  return std::string(function) + "\na { b: f(" + std::to_string(depth) + "); }\n";
}

// Each function or mixin stops at 0, so the depth given is the number of recursive steps. In the
// arithmetic form, 0 * (1 + ...) keeps the result at 0 for any depth while leaving work to do
// after each inner call returns.
const Form kForms[] = {
    {"FunctionInArithmetic",
     [](int n) { return calling("@function f($n) { @if $n == 0 { @return 0; } @return 0 * (1 + f($n - 1)); }", n); }},
    {"FunctionInIfFunction", [](int n) { return calling("@function f($n) { @return if($n == 0, 0, f($n - 1)); }", n); }},
    {"FunctionInIfRule", [](int n) { return calling("@function f($n) { @if $n > 0 { @return f($n - 1); } @return 0; }", n); }},
    {"FunctionInEach",
     [](int n) {
       // The list has two items, but @return leaves the loop at the first, so each level makes one
       // call and the work grows with n, not with 2 to the power n.
       return calling("@function f($n) { @each $x in a b { @if $n > 0 { @return f($n - 1); } } @return 0; }", n);
     }},
    {"FunctionInWhile",
     [](int n) {
       // Above the bottom, the first pass returns. Only at $n == 0 does the loop run both passes,
       // ending when $i reaches 2.
       return calling("@function f($n) { $i: 0; @while $i < 2 { @if $n > 0 { @return f($n - 1); } $i: $i + 1; } "
                      "@return 0; }",
                      n);
     }},
    {"Mixin",
     [](int n) {
       return "@mixin m($n) { @if $n > 0 { @include m($n - 1); } @else { b: 0; } }\na { @include m(" +
              std::to_string(n) + "); }\n";
     }},
    {"MixinPassingContent",
     [](int n) {
       // Each level wraps the block it was given in another one, so the @content at the bottom has
       // to pass through all n wrappers before it reaches b: 0.
       return "@mixin m($n) { @if $n > 0 { @include m($n - 1) { @content; } } @else { @content; } }\n"
              "a { @include m(" +
              std::to_string(n) + ") { b: 0; } }\n";
     }},
    {"ContentBlockCallingBack",
     [](int n) {
       // The block receives $n as $k and calls r with one less: r(2) includes m(2), whose block
       // includes r(1), and so on down to r(0). Every level thus adds two mixins and a content
       // block.
       return "@mixin m($n) { @content($n); }\n"
              "@mixin r($n) { @if $n > 0 { @include m($n) using ($k) { @include r($k - 1); } } @else { b: 0; } }\n"
              "a { @include r(" +
              std::to_string(n) + "); }\n";
     }},
    {"UseChain", [](int) { return std::string("@use \"f0.scss\";\n"); },
     [](int n) -> Rc<Fs> { return Rc<ChainFs>::make("@use", n); }},
    {"ImportChain", [](int) { return std::string("@import \"f0.scss\";\n"); },
     [](int n) -> Rc<Fs> { return Rc<ChainFs>::make("@import", n); }},
    {"NestedRules", [](int n) { return repeat("a {", n) + "b: 0;" + repeat("}", n) + "\n"; }},
    {"NestedParentheses", [](int n) { return "a { b: " + repeat("(", n) + "0" + repeat(")", n) + "; }\n"; }},
    {"NestedOperations", [](int n) { return "a { b: " + repeat("0 * (", n) + "0" + repeat(")", n) + "; }\n"; }},
};

// The options and the source map end with this function, while the callers read the error's text
// afterwards, so the result has to carry everything it needs.
Result<std::string> compile_form(const Form& form, int depth) {
  CompileOptions options = CompileOptions::defaults();
  if (form.fs) options.fs = form.fs(depth);
  SourceMap map;
  return compile_source(form.source(depth), options, map);
}

class DeepRecursion : public testing::TestWithParam<Form> {};

TEST_P(DeepRecursion, TenThousandLevelsCompile) {
  Result<std::string> css = compile_form(GetParam(), 10000);
  ASSERT_TRUE(css.ok()) << css.error().text();
  // Only the ending is compared, because nested rules put a selector of 10,000 parts before it.
  // The forms that load files take their declaration from ChainFs, hence the second ending.
  EXPECT_TRUE(css.value().ends_with("b: 0;\n}\n") || css.value().ends_with("b: c;\n}\n")) << css.value().substr(0, 200);
}

TEST_P(DeepRecursion, AMillionLevelsFailWhereTheyWentTooDeep) {
  Result<std::string> css = compile_form(GetParam(), 1000000);
  ASSERT_FALSE(css.ok());
  EXPECT_EQ(css.error().message(), "Nesting too deep.");
  // The bar is the gutter of a source excerpt, so finding it shows that the error carries a
  // location and not just a message.
  EXPECT_NE(css.error().text().find(" │ "), std::string::npos) << css.error().text();
}

INSTANTIATE_TEST_SUITE_P(Forms, DeepRecursion, testing::ValuesIn(kForms),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tovin
