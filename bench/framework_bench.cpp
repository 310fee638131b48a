// Framework-sized stylesheet sets compiled end to end through the library, their files served
// from memory. The first is the set of the framework fixture, plus a generated module of `count`
// components that use its functions, mixins, maps and placeholders; the second is generated
// whole and leans on variables: a settings module of many `!default` globals and maps, and
// components that read them through mixins, functions and loops. Linear growth shows as a
// constant bytes-per-second rate from one count to the next.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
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

// Compiles `main` over a memory file system of `files` once per iteration, the file system
// made afresh each time as a host's would be; the rate is of `input_bytes`.
void compile_each_iteration(benchmark::State& state, const std::string& main,
                            const std::vector<std::pair<std::string, std::string>>& files, size_t input_bytes) {
  for (auto _ : state) {
    tovin::CompileOptions options = tovin::CompileOptions::defaults();
    tovin::Rc<tovin::testing_fs::MemoryFs> fs = tovin::Rc<tovin::testing_fs::MemoryFs>::make();
    for (const auto& [name, contents] : files) fs->add(name, contents);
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

  std::vector<std::pair<std::string, std::string>> files(framework.files.begin(), framework.files.end());
  files.emplace_back("components.scss", components);
  compile_each_iteration(state, main, files, input_bytes);
}
BENCHMARK(BM_CompileFramework)->Arg(0)->RangeMultiplier(2)->Range(64, 512)->Unit(benchmark::kMillisecond);

// Settings in the manner of a framework: a colour scale and per-component settings as plain
// `!default` globals (about a thousand, as frameworks have), maps built from them, and the
// functions and mixins that read them from inside nested scopes. The main stylesheet imports
// them as globals; a small token module is used through its namespace.
std::string generated_settings() {
  static const char* const kHues[] = {"blue", "indigo", "purple", "pink", "red", "orange", "yellow", "green", "teal", "cyan"};
  std::string source = "@use \"tokens.scss\" as t;\n$white: #fff !default;\n$black: #000 !default;\n"
                       "$spacer: t.$spacer !default;\n$enable-shadows: true !default;\n";
  for (const char* hue : kHues) {
    for (int step = 1; step <= 9; ++step) {
      source += "$" + std::string(hue) + "-" + std::to_string(step * 100) + ": mix($black, #" +
                std::to_string(100000 + step * 7654) + ", " + std::to_string(step * 9) + "%) !default;\n";
    }
  }
  static const char* const kSettings[] = {"padding-y", "padding-x", "font-size", "line-height", "border-width",
                                          "border-radius", "font-weight", "color", "bg"};
  for (int i = 0; i < 100; ++i) {
    const std::string prefix = "$component-" + std::to_string(i) + "-";
    for (const char* setting : kSettings) {
      source += prefix + setting + ": $spacer * " + std::to_string(i % 7) + " !default;\n";
    }
  }
  source += "$btn-padding-y: .375rem !default;\n$btn-padding-x: .75rem !default;\n"
            "$btn-font-size: $spacer !default;\n$btn-line-height: 1.5 !default;\n"
            "$btn-border-width: t.$border-width !default;\n$btn-border-radius: .375rem !default;\n"
            "$btn-font-weight: 400 !default;\n$btn-hover-shade: 15% !default;\n$btn-hover-tint: 10% !default;\n"
            "$theme-colors: (";
  for (size_t h = 0; h < std::size(kHues); ++h) {
    if (h) source += ", ";
    source += "\"" + std::string(kHues[h]) + "\": $" + kHues[h] + "-500";
  }
  source += ") !default;\n"
            "$spacers: (0: 0, 1: $spacer * .25, 2: $spacer * .5, 3: $spacer, 4: $spacer * 1.5, 5: $spacer * 3) !default;\n"
            "$grid-breakpoints: (xs: 0, sm: 576px, md: 768px, lg: 992px, xl: 1200px) !default;\n"
            "@function tint-color($color, $weight) { @return mix($white, $color, $weight); }\n"
            "@function shade-color($color, $weight) { @return mix($black, $color, $weight); }\n"
            "@function spacing($key) { @return map-get($spacers, $key); }\n"
            "@function breakpoint-min($name) {\n"
            "  $min: map-get($grid-breakpoints, $name);\n"
            "  @return if($min != 0, $min, null);\n"
            "}\n"
            "@mixin media-up($name) {\n"
            "  $min: breakpoint-min($name);\n"
            "  @if $min { @media (min-width: $min) { @content; } } @else { @content; }\n"
            "}\n"
            "@mixin box-shadow($shadow...) { @if $enable-shadows { box-shadow: $shadow; } }\n"
            "@mixin button-size($padding-y, $padding-x, $font-size, $radius) {\n"
            "  padding: $padding-y $padding-x;\n"
            "  font-size: $font-size;\n"
            "  border-radius: $radius;\n"
            "}\n"
            "@mixin button-variant($background, $border, $hover-background: shade-color($background, $btn-hover-shade)) {\n"
            "  $hover-border: shade-color($border, $btn-hover-tint);\n"
            "  color: $white;\n"
            "  background-color: $background;\n"
            "  border: $btn-border-width solid $border;\n"
            "  font-weight: $btn-font-weight;\n"
            "  line-height: $btn-line-height;\n"
            "  @include button-size($btn-padding-y, $btn-padding-x, $btn-font-size, $btn-border-radius);\n"
            "  @include box-shadow(0 0 0 $btn-border-width $hover-border);\n"
            "  &:hover { background-color: $hover-background; border-color: $hover-border; }\n"
            "}\n";
  return source;
}

// `count` components over the settings: globals of their own, locals, an @each over a map
// that includes a mixin with parameters, a loop over the spacing steps that reads the
// component's settings, and a media mixin with a content block.
std::string generated_settings_components(size_t count) {
  std::string source = "@use \"tokens.scss\" as t;\n@import \"settings.scss\";\n"
                       "$component-gap: $spacer * .75 !default;\n";
  for (size_t i = 0; i < count; ++i) {
    const std::string n = std::to_string(i);
    const std::string prefix = "$component-" + std::to_string(i % 100) + "-";
    source += ".component-" + n + " {\n"
              "  $local-gap: $component-gap + " + prefix + "padding-y;\n"
              "  margin: $local-gap " + prefix + "padding-x;\n"
              "  font: " + prefix + "font-weight " + prefix + "font-size / " + prefix + "line-height;\n"
              "  border: " + prefix + "border-width solid t.$border-color;\n"
              "  @each $name, $color in $theme-colors {\n"
              "    &-#{$name} { @include button-variant($color, tint-color($color, $btn-hover-tint)); }\n"
              "  }\n"
              "  @each $key, $size in $spacers {\n"
              "    $double: $size * 2;\n"
              "    &-gap-#{$key} { gap: $size " + prefix + "bg; row-gap: $double + $local-gap; }\n"
              "  }\n"
              "  @include media-up(md) { padding: " + prefix + "padding-y spacing(4); radius: " + prefix + "border-radius; }\n"
              "}\n";
  }
  return source;
}

void BM_CompileSettingsHeavy(benchmark::State& state) {
  const std::string tokens = "$spacer: 1rem;\n$border-width: 1px;\n$border-color: #dee2e6;\n";
  const std::string settings = generated_settings();
  const std::string main = generated_settings_components(static_cast<size_t>(state.range(0)));
  // The settings are the same at every count: the rate is of the component stylesheet, which
  // grows with it, so that linear growth shows as a constant rate here too.
  const size_t input_bytes = main.size();
  compile_each_iteration(state, main, {{"tokens.scss", tokens}, {"settings.scss", settings}}, input_bytes);
}
BENCHMARK(BM_CompileSettingsHeavy)->RangeMultiplier(2)->Range(16, 128)->Unit(benchmark::kMillisecond);

}  // namespace
