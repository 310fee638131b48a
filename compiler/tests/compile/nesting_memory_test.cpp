// Nesting holds memory linear in its depth where the output is linear: nested style rules (whose
// selectors grow by a compound a level), nested @media rules (whose queries grow by a condition)
// and nested content blocks (whose scopes grow by one), written out or made by recursion. The
// heap in use at the innermost level, where a custom function looks at it, grows about fourfold
// from depth n to 4n; were each level to hold a copy of what encloses it, sixteenfold.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "compile/compile_source.h"
#include "error/sass_error.h"
#include "options/compile_options.h"
#include "source/source_map.h"
#include "support/heap_in_use.h"
#include "value/callable.h"
#include "value/sass_value.h"

namespace tovin::nesting_memory_test {
namespace {

using testing_heap::heap_in_use;

std::string repeat(std::string_view unit, int times) {
  std::string out;
  out.reserve(unit.size() * static_cast<size_t>(times));
  for (int i = 0; i < times; ++i) out += unit;
  return out;
}

std::string number(int n) { return std::to_string(n); }

struct Nesting {
  const char* name;
  // A stylesheet nesting `depth` levels with `b: probe()` at the innermost one.
  std::string (*source)(int depth);
};

const Nesting kNestings[] = {
    {"WrittenRules", [](int n) { return repeat("a{", n) + "b: probe()" + repeat("}", n) + "\n"; }},
    {"RecursiveRules",
     [](int n) {
       return "@mixin m($n) { @if $n > 0 { b { @include m($n - 1); } } @else { b: probe(); } }\n"
              "a { @include m(" + number(n) + "); }\n";
     }},
    {"WrittenMedia",
     [](int n) { return "a {\n" + repeat("@media (min-width: 1px) {\n", n) + "b: probe();\n" + repeat("}\n", n) + "}\n"; }},
    {"RecursiveMedia",
     [](int n) {
       return "@mixin m($n) { @if $n > 0 { @media (min-width: #{$n}px) { @include m($n - 1); } } "
              "@else { b: probe(); } }\n"
              "a { @include m(" + number(n) + "); }\n";
     }},
    {"WrittenContentBlocks",
     [](int n) { return "@mixin m { @content; }\na {\n" + repeat("@include m {\n", n) + "b: probe();\n" + repeat("}\n", n) + "}\n"; }},
    // Each level's block wraps the one passed in a rule of its own.
    {"RecursiveContentBlocks",
     [](int n) {
       return "@mixin m($n) { @if $n > 0 { @include m($n - 1) { i { @content; } } } @else { @content; } }\n"
              "a { @include m(" + number(n) + ") { b: probe(); } }\n";
     }},
};

size_t heap_at_probe = 0;

Result<SassValue> note_heap(ArgumentResult&&, BuiltinContext&) {
  heap_at_probe = heap_in_use();
  return SassValue::unquoted("c");
}

// The heap the compile holds at the innermost level, past what it held before.
size_t heap_held_at_depth(const Nesting& nesting, int depth) {
  CompileOptions options = CompileOptions::defaults();
  options.set_custom_function("probe", Builtin::make(note_heap));
  SourceMap map;
  std::string source = nesting.source(depth);
  heap_at_probe = 0;
  const size_t before = heap_in_use();
  Result<std::string> css = compile_source(std::move(source), options, map);
  EXPECT_TRUE(css.ok()) << css.error().text();
  if (css.ok()) {
    EXPECT_NE(css.value().find("b: c;"), std::string::npos) << css.value().substr(0, 200);
  }
  EXPECT_GT(heap_at_probe, before);
  return heap_at_probe > before ? heap_at_probe - before : 0;
}

class NestingMemory : public testing::TestWithParam<Nesting> {};

TEST_P(NestingMemory, GrowsLinearlyWithTheDepth) {
  const size_t at_n = heap_held_at_depth(GetParam(), 500);
  const size_t at_4n = heap_held_at_depth(GetParam(), 2000);
  ASSERT_GT(at_n, 0u);
  EXPECT_LT(static_cast<double>(at_4n) / static_cast<double>(at_n), 6.0) << at_n << " bytes, then " << at_4n;
}

INSTANTIATE_TEST_SUITE_P(Kinds, NestingMemory, testing::ValuesIn(kNestings),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tovin::nesting_memory_test
