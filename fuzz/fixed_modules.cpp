#include "fixed_modules.h"

namespace fuzz_harness {
namespace {

// Variables with defaults to configure, a map, a function and a mixin with content; a module
// that forwards it with a prefix and adds a rule; one meant for @import, with a nested rule,
// a placeholder to extend and a plain-CSS import; and a plain CSS file.
constexpr FixedModule kModules[] = {
    {"mods/vars.scss",
     "$gap: 4px !default;\n$colors: (primary: #336, accent: rgba(255, 0, 0, 0.5)) !default;\n"
     "$-private: 1;\n@function double($x) { @return $x * 2; }\n"
     "@mixin box($w: 1px, $args...) { border: $w solid map-get($colors, primary); @content; }\n"},
    {"mods/theme.scss",
     "@forward \"vars\" as v-* show $v-gap, v-double, v-box, $v-colors;\n@use \"vars\";\n"
     "$accent: vars.double(vars.$gap) !default;\n.theme { margin: $accent; &:hover { color: red; } }\n"},
    {"mods/legacy.scss",
     "@import \"plain.css\";\n$legacy: 2em;\n%shared { padding: $legacy; }\n"
     ".legacy { @extend %shared; .inner { a: b; } }\n@media screen { .legacy { c: d; } }\n"},
    {"mods/plain.css", ".plain { color: blue; }\n"},
};

std::string_view last_segment(std::string_view url) {
  size_t slash = url.find_last_of('/');
  if (slash != std::string_view::npos) url.remove_prefix(slash + 1);
  if (url.starts_with('_')) url.remove_prefix(1);
  for (std::string_view ext : {".scss", ".sass", ".css"}) {
    if (url.ends_with(ext)) {
      url.remove_suffix(ext.size());
      break;
    }
  }
  return url;
}

}  // namespace

std::optional<FixedModule> fixed_module_for_url(std::string_view url) {
  const std::string_view wanted = last_segment(url);
  for (const FixedModule& m : kModules) {
    if (last_segment(m.canonical) == wanted) return m;
  }
  return std::nullopt;
}

std::optional<FixedModule> fixed_module_by_canonical(std::string_view canonical) {
  for (const FixedModule& m : kModules) {
    if (m.canonical == canonical) return m;
  }
  return std::nullopt;
}

}  // namespace fuzz_harness
