#include <benchmark/benchmark.h>

#include <string>

#include "error/source_map.h"
#include "lexer/lexer.h"
#include "parse/stylesheet_parser.h"

namespace {

// A framework-like stylesheet of about 1 MiB: variables and maps, mixins with content blocks,
// functions with control flow, nested rules with media queries, calculations and
// interpolation.
std::string workload() {
  std::string text =
      "@use \"sass:math\";\n"
      "$breakpoints: (sm: 576px, md: 768px, lg: 992px, xl: 1200px) !default;\n"
      "@function rem($px, $base: 16px) { @return math.div($px, $base) * 1rem; }\n"
      "@mixin bp($name) { @media (min-width: map-get($breakpoints, $name)) { @content; } }\n";
  for (int i = 0; text.size() < (1 << 20); ++i) {
    std::string n = std::to_string(i);
    text += "$space-" + n + ": " + n + "px * 2 + 1em !default;\n"
            "// component " + n + "\n"
            ".card-" + n + " {\n"
            "  padding: rem(12px) calc(100% - #{$space-" + n + "});\n"
            "  border: 1px solid rgba(0, 0, 0, .125);\n"
            "  &:hover, &.is-active > .title { color: darken(#0d6efd, 10%); }\n"
            "  @include bp(md) { margin: 0 auto; font: 700 1rem/1.5 \"Helvetica Neue\", sans-serif; }\n"
            "  @each $key, $value in $breakpoints {\n"
            "    @if $value > 700px { .col-#{$key}-" + n + " { flex: 0 0 math.percentage(math.div(1, 3)); } }\n"
            "    @else { --gap-#{$key}: #{$value}; }\n"
            "  }\n"
            "}\n";
  }
  return text;
}

void BM_ParseStylesheet(benchmark::State& state) {
  std::string text = workload();
  for (auto _ : state) {
    tovin::SourceMap map;
    tovin::SourceFilePtr file = map.add_file("bench.scss", text);
    tovin::StylesheetParser parser(tovin::Lexer::from_file(*file).take_value(), tovin::InputSyntax::Scss,
                                   "bench.scss", nullptr, tovin::SourceSpan::empty_at(file->begin()));
    auto sheet = parser.parse_stylesheet();
    if (!sheet.ok()) {
      state.SkipWithError(std::string(sheet.error().message()).c_str());
      break;
    }
    benchmark::DoNotOptimize(sheet.value().body.size());
  }
  state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_ParseStylesheet)->Unit(benchmark::kMillisecond);

}  // namespace
