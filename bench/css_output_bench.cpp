// The CSS output tree and the stylesheet writer, phase by phase: building the tree from what
// evaluation hands it, finishing it, writing it and freeing it, each timed on its own (counters
// build_ms, finish_ms, write_ms, free_ms; the benchmark's time is their sum). Where first touching
// fresh memory is dear (a page fault costs microseconds in some virtual machines), the minor
// faults of building and writing (build_faults, write_faults) tell how much of the time it is.
//
// Times are CPU time of this thread, so other processes on a shared machine cost little. For
// instruction counts, which do not depend on the machine's load at all:
//   valgrind --tool=callgrind --callgrind-out-file=cg.out build/release/bench/css_output_bench
//     --benchmark_filter='Flat/.*held:1' --benchmark_min_time=0
//   callgrind_annotate --inclusive=yes cg.out | grep _phase
// Each `*_phase` function is one phase of one iteration.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "css/css_records.h"
#include "error/sass_error.h"
#include "source/source_map.h"
#include "css/css_tree.h"
#include "options/compile_options.h"
#include "selector/list.h"
#include "serializer/stylesheet_writer.h"
#include "value/color.h"
#include "value/sass_value.h"

namespace {

using namespace tovin;

// What evaluation hands the tree, made before the clock starts: the selectors, values and
// texts of the statements, and the order and nesting in which they are added.
struct Script {
  struct Step {
    CssStmt::Kind kind;
    bool group_end = false;
    uint32_t parent = 0;  // 0 for the root, else 1 + the index of the parent's step
    uint32_t item = 0;    // index into the list of its kind
  };
  struct Decl {
    InternedString name;
    SassValue value;
  };
  std::vector<Step> steps;
  // The tree index of each step's statement, filled while building; the root's first.
  std::vector<CssTreeIdx> index;
  std::vector<ExtendedSelector> selectors;
  std::vector<Decl> decls;
  std::vector<std::vector<MediaQuery>> media;
  std::vector<std::string> comments;

  uint32_t add(CssStmt::Kind kind, uint32_t parent, uint32_t item, bool group_end = false) {
    steps.push_back(Step{kind, group_end, parent, item});
    return static_cast<uint32_t>(steps.size());
  }
  uint32_t rule(ExtendedSelector selector, uint32_t parent, bool group_end) {
    selectors.push_back(std::move(selector));
    return add(CssStmt::Kind::StyleRule, parent, static_cast<uint32_t>(selectors.size() - 1), group_end);
  }
  void decl(const char* name, SassValue value, uint32_t parent) {
    decls.push_back(Decl{InternedString::intern_view(name), std::move(value)});
    add(CssStmt::Kind::Declaration, parent, static_cast<uint32_t>(decls.size() - 1));
  }
};

SimpleSelector cls(const std::string& name) { return ClassSelector{InternedString::intern_view(name)}; }

SassValue number(double v, const char* unit) { return SassValue::number(v, Unit::from_name_view(unit)); }
SassValue space(std::vector<SassValue> elems) { return SassValue::list(std::move(elems), ListSeparator::Space); }

// The declarations of a framework's components and utilities, taken in turn.
void framework_declaration(Script& s, int k, uint32_t parent) {
  switch (k % 8) {
    case 0: return s.decl("display", SassValue::unquoted("none"), parent);
    case 1: return s.decl("margin", space({SassValue::number(0), SassValue::unquoted("auto")}), parent);
    case 2: return s.decl("color", SassValue::color(Color({13, 110, 253}, 1, {})), parent);
    case 3: return s.decl("padding", space({number(0.375, "rem"), number(12 + k % 5, "px")}), parent);
    case 4: return s.decl("font-family", SassValue::unquoted("var(--bs-font-sans-serif)"), parent);
    case 5:
      return s.decl("border",
                    space({number(1, "px"), SassValue::unquoted("solid"), SassValue::color(Color({0, 0, 0}, 0.125, {}))}),
                    parent);
    case 6:
      return s.decl("font-family",
                    SassValue::list({SassValue::quoted("Helvetica Neue"), SassValue::unquoted("sans-serif")},
                                    ListSeparator::Comma),
                    parent);
    default: return s.decl("line-height", SassValue::number(1.5), parent);
  }
}

// A framework-sized output: 10,000 style rules of one or two complex selectors and three
// declarations each, every tenth inside a media query, and a comment every hundred rules.
Script framework() {
  Script s;
  int k = 0;
  for (int i = 0; i < 10000; ++i) {
    std::string n = std::to_string(i);
    if (i % 100 == 0) {
      s.comments.push_back("/* component " + n + " */");
      s.add(CssStmt::Kind::Comment, 0, static_cast<uint32_t>(s.comments.size() - 1));
    }
    uint32_t parent = 0;
    if (i % 10 == 0) {
      s.media.push_back({MediaQuery{std::nullopt, std::string("screen"), {"(min-width: 768px)"}, true}});
      parent = s.add(CssStmt::Kind::Media, 0, static_cast<uint32_t>(s.media.size() - 1), true);
    }
    std::vector<ComplexSelector> complexes;
    complexes.emplace_back(std::vector<ComplexSelectorComponent>{
        CompoundSelector({cls("card-" + n)}), Combinator::Child, CompoundSelector({cls("title")})});
    if (i % 2 == 0) {
      complexes.emplace_back(std::vector<ComplexSelectorComponent>{
          CompoundSelector({cls("card-" + n), cls("is-active")})});
    }
    uint32_t r = s.rule(ExtendedSelector::make(SelectorList{std::move(complexes), SourceSpan()}), parent, parent == 0);
    for (int d = 0; d < 3; ++d) framework_declaration(s, k++, r);
  }
  s.index.assign(s.steps.size() + 1, CssTree::ROOT);
  return s;
}

// 2^17 rules of `.foo {a: b}`: each rule its own selector handle, as evaluation makes them.
Script flat() {
  Script s;
  InternedString foo = InternedString::intern_view("foo");
  for (int i = 0; i < (1 << 17); ++i) {
    std::vector<ComplexSelector> complexes;
    complexes.emplace_back(std::vector<ComplexSelectorComponent>{CompoundSelector({ClassSelector{foo}})});
    uint32_t r = s.rule(ExtendedSelector::make(SelectorList{std::move(complexes), SourceSpan()}), 0, true);
    s.decl("a", SassValue::unquoted("b"), r);
  }
  s.index.assign(s.steps.size() + 1, CssTree::ROOT);
  return s;
}

template <class T>
T take(T& from, bool held) {
  return held ? from : std::move(from);
}

// With `held` the selectors and values keep their other holders, as a compilation's extension
// store and variables do; without, the tree takes them and freeing it frees them.
[[gnu::noinline]] CssTree build_phase(Script& s, bool held) {
  CssTree tree;
  std::vector<CssTreeIdx>& index = s.index;
  for (size_t i = 0; i < s.steps.size(); ++i) {
    const Script::Step& step = s.steps[i];
    CssTreeIdx parent = index[step.parent];
    switch (step.kind) {
      case CssStmt::Kind::StyleRule:
        index[i + 1] = tree.add_stmt(CssStyleRule{take(s.selectors[step.item], held)}, parent);
        break;
      case CssStmt::Kind::Declaration: {
        Script::Decl& d = s.decls[step.item];
        index[i + 1] = tree.add_stmt(CssDeclaration{d.name, take(d.value, held), SourceSpan(), false}, parent);
        break;
      }
      case CssStmt::Kind::Media:
        index[i + 1] = tree.add_stmt(CssMedia{take(s.media[step.item], held)}, parent);
        break;
      case CssStmt::Kind::Comment:
        index[i + 1] = tree.add_stmt(CssComment{take(s.comments[step.item], held), SourceSpan()}, parent);
        break;
      default:
        break;
    }
    // As evaluation marks a statement once it is added.
    if (step.group_end) (void)tree.set_group_end(index[i + 1]);
  }
  return tree;
}

[[gnu::noinline]] Result<FinishedCssTree> finish_phase(CssTree tree) { return std::move(tree).finish(); }

[[gnu::noinline]] Result<std::string> write_phase(const FinishedCssTree& tree, const CompileOptions& options,
                                                  const SourceMap& map) {
  return write_stylesheet(tree, {}, options, map, SourceSpan());
}

// Destroys the tree here rather than in the caller, which owns a by-value argument.
[[gnu::noinline]] void free_phase(Result<FinishedCssTree>& tree) {
  Result<FinishedCssTree> dying = std::move(tree);
  benchmark::DoNotOptimize(&dying);
}

long minor_faults() {
  rusage usage;
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_minflt;
}

double thread_seconds() {
  timespec ts;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void run_phases(benchmark::State& state, Script (*make)()) {
  SourceMap map;
  CompileOptions options;
  options.output_style = state.range(0) ? StyleMode::Compressed : StyleMode::Expanded;
  bool held = state.range(1) != 0;
  double phase[4] = {0, 0, 0, 0};
  double faults[2] = {0, 0};
  size_t bytes = 0;
  for (auto _ : state) {
    Script script = make();
    long f0 = minor_faults();
    double t0 = thread_seconds();
    CssTree tree = build_phase(script, held);
    double t1 = thread_seconds();
    long f1 = minor_faults();
    auto top = finish_phase(std::move(tree));
    double t2 = thread_seconds();
    if (!top.ok()) {
      state.SkipWithError(std::string(top.error().message()).c_str());
      break;
    }
    long f2 = minor_faults();
    auto css = write_phase(top.value(), options, map);
    double t3 = thread_seconds();
    long f3 = minor_faults();
    free_phase(top);
    double t4 = thread_seconds();
    if (!css.ok()) {
      state.SkipWithError(std::string(css.error().message()).c_str());
      break;
    }
    bytes += css.value().size();
    benchmark::DoNotOptimize(css.value().data());
    double times[4] = {t1 - t0, t2 - t1, t3 - t2, t4 - t3};
    for (int i = 0; i < 4; ++i) phase[i] += times[i];
    faults[0] += static_cast<double>(f1 - f0);
    faults[1] += static_cast<double>(f3 - f2);
    state.SetIterationTime(t4 - t0);
  }
  const char* names[4] = {"build_ms", "finish_ms", "write_ms", "free_ms"};
  double n = static_cast<double>(state.iterations());
  for (int i = 0; i < 4; ++i) state.counters[names[i]] = phase[i] * 1e3 / n;
  state.counters["build_faults"] = faults[0] / n;
  state.counters["write_faults"] = faults[1] / n;
  state.counters["out_MB/s"] = static_cast<double>(bytes) / 1e6 / (phase[2] > 0 ? phase[2] : 1);
}

// Writing alone, over and over from one finished tree: the figure to set against the time
// budget of the writer.
void run_writes(benchmark::State& state, Script (*make)()) {
  SourceMap map;
  CompileOptions options;
  options.output_style = state.range(0) ? StyleMode::Compressed : StyleMode::Expanded;
  Script script = make();
  auto tree = finish_phase(build_phase(script, true));
  if (!tree.ok()) {
    state.SkipWithError(std::string(tree.error().message()).c_str());
    return;
  }
  size_t bytes = 0;
  for (auto _ : state) {
    auto css = write_phase(tree.value(), options, map);
    if (!css.ok()) {
      state.SkipWithError(std::string(css.error().message()).c_str());
      break;
    }
    bytes += css.value().size();
    benchmark::DoNotOptimize(css.value().data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

void BM_Framework(benchmark::State& state) { run_phases(state, framework); }
void BM_Flat(benchmark::State& state) { run_phases(state, flat); }

void BM_FrameworkWrite(benchmark::State& state) { run_writes(state, framework); }
void BM_FlatWrite(benchmark::State& state) { run_writes(state, flat); }

BENCHMARK(BM_FrameworkWrite)->ArgNames({"compressed"})->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlatWrite)->ArgNames({"compressed"})->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Framework)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"compressed", "held"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Flat)
    ->ArgsProduct({{0}, {0, 1}})
    ->ArgNames({"compressed", "held"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
