// The whole compile surface, source text to CSS text: register, parse, evaluate, finish the
// tree and write it. Reports input bytes per second; the rule count doubles from one size to
// the next, so linear growth shows as a constant rate.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "compile/compile_source.h"
#include "error/sass_error.h"
#include "options/compile_options.h"
#include "source/source_map.h"

namespace {

std::string flat_rules(size_t count) {
  std::string source;
  source.reserve(count * 13);
  for (size_t i = 0; i < count; ++i) source += ".foo {a: b}\n";
  return source;
}

void BM_CompileFlatRules(benchmark::State& state) {
  const std::string source = flat_rules(static_cast<size_t>(state.range(0)));
  const tovin::CompileOptions options = tovin::CompileOptions::defaults();
  for (auto _ : state) {
    tovin::SourceMap map;
    tovin::Result<std::string> css = tovin::compile_source(source, options, map);
    if (!css.ok()) {
      state.SkipWithError(css.error().text().c_str());
      return;
    }
    benchmark::DoNotOptimize(css.value().data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * source.size()));
}
BENCHMARK(BM_CompileFlatRules)->RangeMultiplier(2)->Range(1 << 15, 1 << 17)->Unit(benchmark::kMillisecond);

}  // namespace
