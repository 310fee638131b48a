// A framework-sized stylesheet set compiled end to end through the library, its files served
// from memory: the set of the framework fixture, plus a generated module of `count` components
// that use its functions, mixins, maps and placeholders. Linear growth shows as a constant
// bytes-per-second rate from one count to the next.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "compile/compile_source.h"
#include "error/sass_error.h"
#include "support/memory_fs.h"
#include "options/compile_options.h"
#include "source/source_map.h"

namespace {

struct FrameworkFiles {
  std::string main;
  std::vector<std::pair<std::string, std::string>> files;
};

// The first case of the fixture file: its source and its "--- file" sections.
FrameworkFiles read_framework_fixture() {
  FrameworkFiles out;
  std::ifstream in(TOVIN_FRAMEWORK_FIXTURE);
  std::string line;
  std::string* text = nullptr;
  while (std::getline(in, line)) {
    if (line.rfind("=== ", 0) == 0) {
      if (text) break;
      text = &out.main;
    } else if (line.rfind("--- file ", 0) == 0) {
      out.files.emplace_back(line.substr(9), "");
      text = &out.files.back().second;
    } else if (line.rfind("--- ", 0) == 0) {
      break;
    } else if (text) {
      *text += line + "\n";
    }
  }
  return out;
}

std::string generated_components(size_t count) {
  std::string source =
      "@use \"variables.scss\" as v;\n@use \"index.scss\" as lib;\n";
  for (size_t i = 0; i < count; ++i) {
    const std::string n = std::to_string(i);
    const std::string weight = std::to_string(i % 90 + 5);
    source += "%component-" + n + "-base { margin: " + n + "px; }\n"
              ".component-" + n + " {\n"
              "  @extend %component-" + n + "-base;\n"
              "  @include lib.border-radius();\n"
              "  @each $name, $value in v.$theme-colors {\n"
              "    &-#{$name} {\n"
              "      color: lib.fn-color-contrast($value);\n"
              "      background: lib.fn-tint-color($value, " + weight + "%);\n"
              "      @include lib.media-breakpoint-up(md) { padding: lib.fn-rem(" + n + "px + 1px); }\n"
              "    }\n"
              "  }\n"
              "}\n";
  }
  return source;
}

void BM_CompileFramework(benchmark::State& state) {
  const FrameworkFiles framework = read_framework_fixture();
  if (framework.main.empty()) {
    state.SkipWithError("framework fixture not found");
    return;
  }
  const std::string components = generated_components(static_cast<size_t>(state.range(0)));
  // The component module's @use goes with the others, before the first rule.
  std::string main = framework.main;
  main.insert(main.find("@import"), "@use \"components.scss\";\n");
  size_t input_bytes = main.size() + components.size();
  for (const auto& file : framework.files) input_bytes += file.second.size();

  for (auto _ : state) {
    tovin::CompileOptions options = tovin::CompileOptions::defaults();
    tovin::Rc<tovin::testing_fs::MemoryFs> fs = tovin::Rc<tovin::testing_fs::MemoryFs>::make();
    for (const auto& [name, contents] : framework.files) fs->add(name, contents);
    fs->add("components.scss", components);
    options.fs = fs;
    tovin::SourceMap map;
    tovin::Result<std::string> css = tovin::compile_source(main, options, map);
    if (!css.ok()) {
      state.SkipWithError(css.error().text().c_str());
      return;
    }
    benchmark::DoNotOptimize(css.value().data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input_bytes));
}
BENCHMARK(BM_CompileFramework)->Arg(0)->RangeMultiplier(2)->Range(64, 512)->Unit(benchmark::kMillisecond);

}  // namespace
