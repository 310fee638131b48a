#pragma once
// The three stylesheets of the parse benchmarks, shared with the process benchmark.
#include <cstddef>
#include <string>

namespace tovin::bench {

// The framework workload's module rules and declarations of functions and mixins: what may
// not move into a mixin's body.
inline constexpr char kFrameworkPrelude[] =
    "@use \"sass:math\";\n"
    "$breakpoints: (sm: 576px, md: 768px, lg: 992px, xl: 1200px) !default;\n"
    "@function rem($px, $base: 16px) { @return math.div($px, $base) * 1rem; }\n"
    "@mixin bp($name) { @media (min-width: map-get($breakpoints, $name)) { @content; } }\n";

// A framework-like stylesheet of about 1 MiB: variables and maps, mixins with content blocks,
// functions with control flow, nested rules with media queries, calculations and
// interpolation. It begins with kFrameworkPrelude.
inline std::string framework_workload(size_t size = size_t{1} << 20) {
  std::string text = kFrameworkPrelude;
  for (int i = 0; text.size() < size; ++i) {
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

inline constexpr int kWorkloadRules = 1 << 17;

// The smallest useful rule, 2^17 times.
inline std::string flat_workload(int rules = kWorkloadRules) {
  std::string text;
  text.reserve(12 * size_t(rules));
  for (int i = 0; i < rules; ++i) text += ".foo {a: b}\n";
  return text;
}

// 2^17 rules nested four deep, each with a few declarations.
inline std::string nested_workload(int rules = kWorkloadRules) {
  std::string text;
  for (int i = 0; i < rules; i += 4) {
    std::string n = std::to_string(i);
    text += ".block-" + n + " {\n"
            "  color: #333;\n  margin: 0 auto 12px;\n  line-height: 1.5;\n"
            "  .element-" + n + " {\n"
            "    padding: 4px 8px;\n    border-bottom: 1px solid rgba(0, 0, 0, 0.1);\n"
            "    &:hover {\n"
            "      background-color: lighten($base, 10%);\n      cursor: pointer;\n"
            "      > .icon { width: 16px; height: 16px; display: inline-block; }\n"
            "    }\n"
            "  }\n"
            "}\n";
  }
  return text;
}

}  // namespace tovin::bench
