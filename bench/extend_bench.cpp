// The extension store driven as the evaluator drives it, on stylesheets of many one-class rules
// and one `@extend`. Bytes are those of the equivalent source, ".foo{a:b}\n" per rule; the time
// of each workload must grow linearly with the number of rules.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "selector/extend/extension_store.h"
#include "selector/list.h"

namespace {

using namespace tovin;

constexpr std::string_view kRuleText = ".foo{a:b}\n";

SimpleSelector class_named(std::string_view name) { return ClassSelector{InternedString::intern_view(name)}; }

// A rule's selector: a new complex selector (with its own id, as parsing gives) around a shared
// compound.
SelectorList rule_of(const CompoundSelector& compound) {
  return SelectorList{{ComplexSelector(std::vector<ComplexSelectorComponent>{compound})}, {}};
}

CompoundSelector compound_of(std::string_view name) { return CompoundSelector({class_named(name)}); }

void set_counters(benchmark::State& state) {
  state.SetBytesProcessed(state.iterations() * state.range(0) * static_cast<int64_t>(kRuleText.size()));
  state.SetComplexityN(state.range(0));
}

// What the evaluator spends on the same rules without a store: their lists and handles. The
// store's share of a workload is its time less this.
void BM_RulesWithoutStore(benchmark::State& state) {
  const CompoundSelector foo = compound_of("foo");
  for (auto _ : state) {
    std::vector<ExtendedSelector> rules;
    for (int64_t i = 0; i < state.range(0); ++i) rules.push_back(ExtendedSelector::make(rule_of(foo)));
    benchmark::DoNotOptimize(rules.data());
  }
  set_counters(state);
}
BENCHMARK(BM_RulesWithoutStore)->RangeMultiplier(2)->Range(1 << 15, 1 << 17)->Unit(benchmark::kMillisecond)->Complexity();

// `.bar {@extend .foo}` first, then the `.foo` rules: each is extended as it is registered.
void BM_ExtensionBeforeRules(benchmark::State& state) {
  const CompoundSelector foo = compound_of("foo");
  const CompoundSelector bar = compound_of("bar");
  for (auto _ : state) {
    ExtensionStore store{SourceSpan{}};
    ExtendedSelector extender = store.add_selector(rule_of(bar)).value();
    Status s = store.add_extension(ExtendedSelector(extender).into_selector_list(), foo.components()[0], false,
                                   nullptr, {});
    benchmark::DoNotOptimize(s.ok());
    for (int64_t i = 0; i < state.range(0); ++i) benchmark::DoNotOptimize(store.add_selector(rule_of(foo)).value());
  }
  set_counters(state);
}
BENCHMARK(BM_ExtensionBeforeRules)->RangeMultiplier(2)->Range(1 << 15, 1 << 17)->Unit(benchmark::kMillisecond)->Complexity();

// The `.foo` rules first, then `.bar {@extend .foo}`, which rewrites every one of them.
void BM_ExtensionAfterRules(benchmark::State& state) {
  const CompoundSelector foo = compound_of("foo");
  const CompoundSelector bar = compound_of("bar");
  for (auto _ : state) {
    ExtensionStore store{SourceSpan{}};
    std::vector<ExtendedSelector> rules;
    rules.reserve(static_cast<size_t>(state.range(0)));
    for (int64_t i = 0; i < state.range(0); ++i) rules.push_back(store.add_selector(rule_of(foo)).value());
    ExtendedSelector extender = store.add_selector(rule_of(bar)).value();
    Status s = store.add_extension(ExtendedSelector(extender).into_selector_list(), foo.components()[0], false,
                                   nullptr, {});
    benchmark::DoNotOptimize(s.ok());
  }
  set_counters(state);
}
BENCHMARK(BM_ExtensionAfterRules)->RangeMultiplier(2)->Range(1 << 15, 1 << 17)->Unit(benchmark::kMillisecond)->Complexity();

// `.x {@extend .y}` and one `.y` rule among the `.foo` rules, which no extension reaches.
void BM_UnrelatedExtension(benchmark::State& state) {
  const CompoundSelector foo = compound_of("foo");
  const CompoundSelector x = compound_of("x");
  const CompoundSelector y = compound_of("y");
  for (auto _ : state) {
    ExtensionStore store{SourceSpan{}};
    ExtendedSelector extender = store.add_selector(rule_of(x)).value();
    Status s = store.add_extension(ExtendedSelector(extender).into_selector_list(), y.components()[0], false,
                                   nullptr, {});
    benchmark::DoNotOptimize(s.ok());
    benchmark::DoNotOptimize(store.add_selector(rule_of(y)).value());
    for (int64_t i = 0; i < state.range(0); ++i) benchmark::DoNotOptimize(store.add_selector(rule_of(foo)).value());
  }
  set_counters(state);
}
BENCHMARK(BM_UnrelatedExtension)->RangeMultiplier(2)->Range(1 << 15, 1 << 17)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
