#include <benchmark/benchmark.h>

#include <ctime>
#include <string>
#include <vector>

#include "ast/css/css_records.h"
#include "error/source_map.h"
#include "evaluate/css_tree.h"
#include "options/compile_options.h"
#include "selector/list.h"
#include "serializer/stylesheet_writer.h"
#include "value/color.h"
#include "value/sass_value.h"

namespace {

using namespace tovin;

constexpr int kRules = 10000;

SimpleSelector cls(const std::string& name) { return ClassSelector{InternedString::intern_view(name)}; }

CssStmt rule(std::vector<ComplexSelector> complexes, bool group_end) {
  return CssStyleRule{ExtendedSelector::make(SelectorList{std::move(complexes), SourceSpan()}), {}, group_end};
}

CssStmt decl(const char* name, SassValue value) {
  return CssDeclaration{InternedString::intern_view(name), std::move(value), SourceSpan(), false};
}

SassValue px(double v) { return SassValue::number(v, Unit::from_name_view("px")); }

// A framework-sized output: 10,000 style rules of two complex selectors and four declarations
// (numbers, colours, lists, strings), every tenth inside a media query, with a comment every
// hundred rules.
CssTree workload() {
  CssTree tree;
  MediaQuery md{std::nullopt, std::string("screen"), {"(min-width: 768px)"}, true};
  for (int i = 0; i < kRules; ++i) {
    std::string n = std::to_string(i);
    if (i % 100 == 0) tree.add_stmt(CssComment{"/* component " + n + " */", SourceSpan()}, CssTree::ROOT);
    CssTreeIdx parent = CssTree::ROOT;
    if (i % 10 == 0) parent = tree.add_stmt(CssMedia{{md}, {}, true}, CssTree::ROOT);
    std::vector<ComplexSelector> complexes;
    complexes.emplace_back(std::vector<ComplexSelectorComponent>{
        CompoundSelector({cls("card-" + n)}), Combinator::Child, CompoundSelector({cls("title")})});
    complexes.emplace_back(std::vector<ComplexSelectorComponent>{
        CompoundSelector({cls("card-" + n), cls("is-active")})});
    CssTreeIdx r = tree.add_stmt(rule(std::move(complexes), parent == CssTree::ROOT), parent);
    tree.add_stmt(decl("padding", SassValue::list({px(12 + i % 7), SassValue::number(1.5, Unit::from_name_view("rem"))},
                                                  ListSeparator::Space)),
                  r);
    tree.add_stmt(decl("color", SassValue::color(Color({13, 110, 253}, 1, {}))), r);
    tree.add_stmt(decl("border", SassValue::list({px(1), SassValue::unquoted("solid"),
                                                  SassValue::color(Color({0, 0, 0}, 0.125, {}))},
                                                 ListSeparator::Space)),
                  r);
    tree.add_stmt(decl("font-family", SassValue::list({SassValue::quoted("Helvetica Neue"), SassValue::unquoted("sans-serif")},
                                                      ListSeparator::Comma)),
                  r);
  }
  return tree;
}

// CPU time of this thread: building the tree is left out, and so is time lost to other
// processes on a shared machine.
double thread_seconds() {
  timespec ts;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void BM_WriteStylesheet(benchmark::State& state) {
  SourceMap map;
  CompileOptions options;
  options.output_style = static_cast<StyleMode>(state.range(0));
  size_t bytes = 0;
  for (auto _ : state) {
    CssTree tree = workload();
    double start = thread_seconds();
    auto css = serialize_stylesheet(std::move(tree), {}, options, map, SourceSpan());
    state.SetIterationTime(thread_seconds() - start);
    if (!css.ok()) {
      state.SkipWithError(std::string(css.error().message()).c_str());
      break;
    }
    bytes += css.value().size();
    benchmark::DoNotOptimize(css.value().data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_WriteStylesheet)->Arg(0)->Arg(1)->ArgNames({"compressed"})->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
