#include <benchmark/benchmark.h>

#include <ctime>
#include <string>
#include <vector>

#include "ast/css/css_records.h"
#include "error/sass_error.h"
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

SassValue number(double v, const char* unit) { return SassValue::number(v, Unit::from_name_view(unit)); }
SassValue space(std::vector<SassValue> elems) { return SassValue::list(std::move(elems), ListSeparator::Space); }

// What else holds the values and selectors of the output, or null.
struct Holders {
  std::vector<SassValue> values;
  std::vector<ExtendedSelector> selectors;
};

// The declarations of a framework's components and utilities, taken in turn.
CssStmt declaration(int k, Holders* holders) {
  auto decl = [&](const char* name, SassValue value) {
    if (holders) holders->values.push_back(value);
    return CssStmt(CssDeclaration{InternedString::intern_view(name), std::move(value), SourceSpan(), false});
  };
  switch (k % 8) {
    case 0: return decl("display", SassValue::unquoted("none"));
    case 1: return decl("margin", space({SassValue::number(0), SassValue::unquoted("auto")}));
    case 2: return decl("color", SassValue::color(Color({13, 110, 253}, 1, {})));
    case 3: return decl("padding", space({number(0.375, "rem"), number(12 + k % 5, "px")}));
    case 4: return decl("font-family", SassValue::unquoted("var(--bs-font-sans-serif)"));
    case 5:
      return decl("border", space({number(1, "px"), SassValue::unquoted("solid"),
                                   SassValue::color(Color({0, 0, 0}, 0.125, {}))}));
    case 6:
      return decl("font-family", SassValue::list({SassValue::quoted("Helvetica Neue"), SassValue::unquoted("sans-serif")},
                                                 ListSeparator::Comma));
    default: return decl("line-height", SassValue::number(1.5));
  }
}

// A framework-sized output: 10,000 style rules of one or two complex selectors and three
// declarations each, every tenth inside a media query, and a comment every hundred rules.
CssTree workload(Holders* holders) {
  CssTree tree;
  MediaQuery md{std::nullopt, std::string("screen"), {"(min-width: 768px)"}, true};
  int k = 0;
  for (int i = 0; i < kRules; ++i) {
    std::string n = std::to_string(i);
    if (i % 100 == 0) tree.add_stmt(CssComment{"/* component " + n + " */", SourceSpan()}, CssTree::ROOT);
    CssTreeIdx parent = CssTree::ROOT;
    if (i % 10 == 0) parent = tree.add_stmt(CssMedia{{md}, {}, true}, CssTree::ROOT);
    std::vector<ComplexSelector> complexes;
    complexes.emplace_back(std::vector<ComplexSelectorComponent>{
        CompoundSelector({cls("card-" + n)}), Combinator::Child, CompoundSelector({cls("title")})});
    if (i % 2 == 0) {
      complexes.emplace_back(std::vector<ComplexSelectorComponent>{
          CompoundSelector({cls("card-" + n), cls("is-active")})});
    }
    ExtendedSelector selector = ExtendedSelector::make(SelectorList{std::move(complexes), SourceSpan()});
    if (holders) holders->selectors.push_back(selector);
    CssStmt rule = CssStyleRule{std::move(selector), {}, parent == CssTree::ROOT};
    CssTreeIdx r = tree.add_stmt(std::move(rule), parent);
    for (int d = 0; d < 3; ++d) tree.add_stmt(declaration(k++, holders), r);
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

// Finishing the tree and writing it. The writer consumes the statements, so freeing them is
// part of the figure. With `held` the values and selectors have other holders, as a
// compilation's extension store and variables are, and only the statements themselves go.
void BM_WriteStylesheet(benchmark::State& state) {
  SourceMap map;
  CompileOptions options;
  options.output_style = state.range(0) ? StyleMode::Compressed : StyleMode::Expanded;
  bool held = state.range(1) != 0;
  size_t bytes = 0;
  for (auto _ : state) {
    Holders holders;
    CssTree tree = workload(held ? &holders : nullptr);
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
BENCHMARK(BM_WriteStylesheet)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"compressed", "held"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
