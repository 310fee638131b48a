#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "interner/interner.h"

// Looking up names that are already interned: the common case while evaluating.
static void BM_IdentifierLookup(benchmark::State& state) {
  std::vector<std::string> names;
  for (int i = 0; i < 1000; ++i) names.push_back("name-" + std::to_string(i) + (i % 2 ? "_x" : "-y"));
  for (auto& n : names) tovin::Identifier::from_text(n);
  for (auto _ : state) {
    for (auto& n : names) benchmark::DoNotOptimize(tovin::Identifier::from_text(n));
  }
  state.SetItemsProcessed(state.iterations() * names.size());
}
BENCHMARK(BM_IdentifierLookup);
