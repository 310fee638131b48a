#include "builtin/global_function_table.h"

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "builtin/module_functions.h"
#include "error/sass_error.h"
#include "value/argument_result.h"
#include "value/sass_value.h"

namespace tovin {

namespace {

// In the order the table is filled, which decides the ids.
constexpr std::array<std::string_view, 84> kGlobalFunctionNames = {
    "hsl", "hsla", "hue", "saturation", "adjust-hue", "lightness", "lighten", "darken", "saturate",
    "desaturate", "grayscale", "complement", "invert", "alpha", "opacity", "opacify", "fade-in",
    "transparentize", "fade-out", "change-color", "adjust-color", "scale-color", "ie-hex-str", "rgb", "rgba",
    "red", "green", "blue", "mix", "length", "nth", "list-separator", "set-nth", "append", "join",
    "is-bracketed", "index", "zip", "map-get", "map-has-key", "map-keys", "map-values", "map-merge",
    "map-remove", "percentage", "round", "ceil", "floor", "abs", "min", "max", "comparable", "random", "if",
    "feature-exists", "unit", "type-of", "unitless", "inspect", "variable-exists", "global-variable-exists",
    "mixin-exists", "function-exists", "get-function", "call", "content-exists", "keywords",
    "is-superselector", "simple-selectors", "selector-parse", "selector-nest", "selector-append",
    "selector-extend", "selector-replace", "selector-unify", "to-upper-case", "to-lower-case", "str-length",
    "quote", "unquote", "str-slice", "str-index", "str-insert", "unique-id",
};

// The implementation behind a global name, from whichever module owns it.
BuiltinFn global_function_implementation(std::string_view name) {
  for (auto module : {color_global_function, list_global_function, map_global_function, math_global_function,
                      meta_global_function, selector_global_function, string_global_function}) {
    if (BuiltinFn fn = module(name)) return fn;
  }
  return {};
}

}  // namespace

struct GlobalFunctionTable::Entries {
  std::unordered_map<Identifier, Builtin> by_name;
};

GlobalFunctionTable::GlobalFunctionTable() : entries_(new Entries) {
  entries_->by_name.reserve(kGlobalFunctionNames.size());
  for (std::string_view name : kGlobalFunctionNames) {
    BuiltinFn fn = global_function_implementation(name);
    entries_->by_name.emplace(Identifier::from_text(name), Builtin::make(std::move(fn)));
  }
}

GlobalFunctionTable::~GlobalFunctionTable() { delete entries_; }

const GlobalFunctionTable& GlobalFunctionTable::get() {
  // Built under the language's once-only guard for local statics.
  static const GlobalFunctionTable table;
  return table;
}

const Builtin* GlobalFunctionTable::find(Identifier name) const {
  auto it = entries_->by_name.find(name);
  return it == entries_->by_name.end() ? nullptr : &it->second;
}

size_t GlobalFunctionTable::size() const { return entries_->by_name.size(); }

}  // namespace tovin
