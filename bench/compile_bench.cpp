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

// Rules nested three deep with "&", variables and several declarations; `count` rules in all.
// What the evaluator runs today of a framework's stylesheet (no calls or arithmetic yet).
std::string nested_rules(size_t count) {
  std::string source = "$base: #333;\n$gap: 4px 8px;\n";
  for (size_t i = 0; i < count; i += 4) {
    const std::string n = std::to_string(i);
    source += ".block-" + n + " {\n"
              "  color: $base;\n  margin: 0 auto 12px;\n  line-height: 1.5;\n"
              "  .element-" + n + " {\n"
              "    $local: 1px solid;\n"
              "    padding: $gap;\n    border-bottom: $local #0000001a;\n"
              "    &:hover {\n"
              "      background-color: $base;\n      cursor: pointer;\n"
              "      > .icon { width: 16px; height: 16px; display: inline-block; }\n"
              "    }\n"
              "  }\n"
              "}\n";
  }
  return source;
}

// `count` flat rules and one `.bar {@extend .foo}`, placed before or after all of them.
std::string sparse_extend(size_t count, bool extend_first) {
  const std::string extend = ".bar {@extend .foo}\n";
  std::string source = extend_first ? extend : std::string();
  source += flat_rules(count);
  if (!extend_first) source += extend;
  return source;
}

// `count` rules in pairs, each `.foo-<i>` rule extended by the `.bar-<i>` rule after it, or
// before it (`extend_first`).
std::string dense_extend(size_t count, bool extend_first) {
  std::string source;
  for (size_t i = 0; i < count; i += 2) {
    const std::string n = std::to_string(i);
    const std::string rule = ".foo-" + n + " {a: b}\n";
    const std::string extend = ".bar-" + n + " {@extend .foo-" + n + "}\n";
    source += extend_first ? extend + rule : rule + extend;
  }
  return source;
}

// dense_extend's shape and size with each `@extend .foo-<i>` the declaration `extends: foo-<i>`
// of the same length: what the same rules cost without extending.
std::string dense_baseline(size_t count) {
  std::string source;
  for (size_t i = 0; i < count; i += 2) {
    const std::string n = std::to_string(i);
    source += ".foo-" + n + " {a: b}\n";
    source += ".bar-" + n + " {extends: foo-" + n + "}\n";
  }
  return source;
}

// A chain of `count` rules, each extending the one before (`.a1 {@extend .a0}` ...), after one
// `.a0` rule with a declaration, or the same rules in reverse order.
std::string extend_chain(size_t count, bool forward) {
  std::string source = forward ? ".a0 {x: y}\n" : std::string();
  for (size_t n = 0; n < count; ++n) {
    const size_t i = forward ? n + 1 : count - n;
    source += ".a" + std::to_string(i) + " {@extend .a" + std::to_string(i - 1) + "}\n";
  }
  if (!forward) source += ".a0 {x: y}\n";
  return source;
}

// One `%p` rule and `count` rules extending it, each one class or two in a complex selector.
std::string many_extenders(size_t count, bool compound) {
  std::string source = "%p {x: y}\n";
  for (size_t i = 0; i < count; ++i) {
    const std::string n = std::to_string(i);
    source += compound ? ".c" + n + " .d" + n : ".r" + n;
    source += " {@extend %p}\n";
  }
  return source;
}

// A map literal of `count` entries and one rule per entry that reads the map by key; the
// lookups share the map, so the time grows with `count`, not with its square.
std::string map_lookups(size_t count) {
  std::string source = "$theme: (";
  for (size_t i = 0; i < count; ++i) {
    const std::string n = std::to_string(i);
    if (i) source += ", ";
    source += "k" + n + ": " + n + "px";
  }
  source += ");\n@each $key, $value in $theme {\n"
            "  .#{$key} { width: map-get($theme, $key); found: map-has-key($theme, $key); }\n"
            "}\n";
  return source;
}

// A map literal of `count` entries whose keys are numbers (`number_keys`) or colours; a rule
// reads its length, so nothing but building the map grows with `count`.
std::string non_string_key_map(size_t count, bool number_keys) {
  std::string source = "@use 'sass:map';\n$m: (";
  char colour[24];
  for (size_t i = 0; i < count; ++i) {
    if (i) source += ", ";
    if (number_keys) {
      source += std::to_string(i);
    } else {
      std::snprintf(colour, sizeof colour, "#%06zx", i);
      source += colour;
    }
    source += ": " + std::to_string(i);
  }
  source += ");\na { size: length($m); }\n";
  return source;
}

// A number-keyed map of `count` entries, then `count` calls of map.get on it.
std::string number_key_lookups(size_t count) {
  std::string source = non_string_key_map(count, true);
  source += "$sum: 0;\n@for $i from 0 to " + std::to_string(count) +
            " { $sum: $sum + map.get($m, $i); }\nb { sum: $sum; }\n";
  return source;
}

// A map grown one map.set at a time, or a list one append at a time, `count` times.
std::string update_loop(size_t count, bool map_set) {
  std::string source = "@use 'sass:map';\n";
  const std::string n = std::to_string(count);
  if (map_set) {
    source += "$m: ();\n@for $i from 1 through " + n + " { $m: map.set($m, $i, $i); }\n"
              "a { size: length($m); last: map.get($m, " + n + "); }\n";
  } else {
    source += "$l: ();\n@for $i from 1 through " + n + " { $l: append($l, $i); }\n"
              "a { size: length($l); last: nth($l, -1); }\n";
  }
  return source;
}

// A map grown one map.set at a time, 30,000 times, with keys of one kind: `key` is an
// expression of $i.
std::string map_set_keys(const char* key) {
  std::string source = "@use 'sass:map';\n$m: ();\n@for $i from 1 through 30000 { $m: map.set($m, ";
  source += key;
  source += ", $i); }\n$i: 7;\na { size: length($m); seventh: map.get($m, ";
  source += key;
  source += "); }\n";
  return source;
}

void run_compile(benchmark::State& state, const std::string& source) {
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

void BM_CompileFlatRules(benchmark::State& state) {
  run_compile(state, flat_rules(static_cast<size_t>(state.range(0))));
}
void BM_CompileNestedRules(benchmark::State& state) {
  run_compile(state, nested_rules(static_cast<size_t>(state.range(0))));
}
BENCHMARK(BM_CompileFlatRules)->RangeMultiplier(2)->Range(1 << 15, 1 << 17)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompileNestedRules)->RangeMultiplier(2)->Range(1 << 15, 1 << 17)->Unit(benchmark::kMillisecond);

void BM_CompileExtendBeforeRules(benchmark::State& state) {
  run_compile(state, sparse_extend(static_cast<size_t>(state.range(0)), true));
}
void BM_CompileExtendAfterRules(benchmark::State& state) {
  run_compile(state, sparse_extend(static_cast<size_t>(state.range(0)), false));
}
void BM_CompileDenseExtends(benchmark::State& state) {
  run_compile(state, dense_extend(static_cast<size_t>(state.range(0)), false));
}
void BM_CompileDenseExtendsBefore(benchmark::State& state) {
  run_compile(state, dense_extend(static_cast<size_t>(state.range(0)), true));
}
void BM_CompileDenseExtendsBaseline(benchmark::State& state) {
  run_compile(state, dense_baseline(static_cast<size_t>(state.range(0))));
}
BENCHMARK(BM_CompileExtendBeforeRules)->RangeMultiplier(2)->Range(1 << 15, 1 << 17)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompileExtendAfterRules)->RangeMultiplier(2)->Range(1 << 15, 1 << 17)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompileDenseExtends)->RangeMultiplier(2)->Range(1 << 15, 1 << 17)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompileDenseExtendsBefore)->RangeMultiplier(2)->Range(1 << 15, 1 << 17)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompileDenseExtendsBaseline)->RangeMultiplier(2)->Range(1 << 15, 1 << 17)->Unit(benchmark::kMillisecond);

void BM_CompileExtendChain(benchmark::State& state) {
  run_compile(state, extend_chain(static_cast<size_t>(state.range(0)), true));
}
void BM_CompileExtendChainReversed(benchmark::State& state) {
  run_compile(state, extend_chain(static_cast<size_t>(state.range(0)), false));
}
void BM_CompileManyExtenders(benchmark::State& state) {
  run_compile(state, many_extenders(static_cast<size_t>(state.range(0)), false));
}
void BM_CompileManyComplexExtenders(benchmark::State& state) {
  run_compile(state, many_extenders(static_cast<size_t>(state.range(0)), true));
}
BENCHMARK(BM_CompileExtendChain)->Arg(250)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompileExtendChainReversed)->Arg(250)->Arg(500)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompileManyExtenders)->RangeMultiplier(10)->Range(10'000, 100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompileManyComplexExtenders)->RangeMultiplier(10)->Range(10'000, 100'000)->Unit(benchmark::kMillisecond);

void BM_CompileMapLookups(benchmark::State& state) {
  run_compile(state, map_lookups(static_cast<size_t>(state.range(0))));
}
BENCHMARK(BM_CompileMapLookups)->RangeMultiplier(2)->Range(1 << 13, 1 << 15)->Unit(benchmark::kMillisecond);

void BM_CompileNumberKeyMap(benchmark::State& state) {
  run_compile(state, non_string_key_map(static_cast<size_t>(state.range(0)), true));
}
void BM_CompileColorKeyMap(benchmark::State& state) {
  run_compile(state, non_string_key_map(static_cast<size_t>(state.range(0)), false));
}
void BM_CompileNumberKeyLookups(benchmark::State& state) {
  run_compile(state, number_key_lookups(static_cast<size_t>(state.range(0))));
}
BENCHMARK(BM_CompileNumberKeyMap)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompileColorKeyMap)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompileNumberKeyLookups)->Arg(30000)->Unit(benchmark::kMillisecond);

void BM_CompileMapSetLoop(benchmark::State& state) {
  run_compile(state, update_loop(static_cast<size_t>(state.range(0)), true));
}
void BM_CompileAppendLoop(benchmark::State& state) {
  run_compile(state, update_loop(static_cast<size_t>(state.range(0)), false));
}
BENCHMARK(BM_CompileMapSetLoop)->Arg(30000)->Unit(benchmark::kMillisecond);

void BM_CompileMapSetKeys(benchmark::State& state, const char* key) { run_compile(state, map_set_keys(key)); }
BENCHMARK_CAPTURE(BM_CompileMapSetKeys, text, "\"k#{$i}\"")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CompileMapSetKeys, length, "$i * 1px")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CompileMapSetKeys, calculation, "calc(1px + #{$i}%)")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CompileMapSetKeys, map, "(1: $i)")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CompileMapSetKeys, nested_list, "[[[[[$i]]]]]")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CompileMapSetKeys, five_lengths, "(1px 4px 7px 10px ($i * 3 + 1) * 1px)")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CompileMapSetKeys, huge_length, "($i + 2) * 1e301in")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompileAppendLoop)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
