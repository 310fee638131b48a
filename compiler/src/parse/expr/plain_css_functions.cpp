/*
 * Tells whether a function name is refused in plain CSS by a binary search over a constant table,
 * whose order is proved while compiling, so a lookup needs no set-up at run time.
 */
#include "parse/expr/plain_css_functions.h"

#include <algorithm>
#include <array>

namespace tovin {
namespace {

// Sorted by bytes for binary search.
constexpr std::array<std::string_view, 75> kDisallowed = {
    "abs",           "adjust-color",   "adjust-hue",        "append",          "blue",
    "call",          "ceil",           "change-color",      "comparable",      "complement",
    "content-exists", "darken",        "desaturate",        "fade-in",         "fade-out",
    "feature-exists", "floor",         "function-exists",   "get-function",    "global-variable-exists",
    "green",         "hue",            "ie-hex-str",        "if",              "index",
    "inspect",       "is-bracketed",   "is-superselector",  "join",            "keywords",
    "length",        "lighten",        "lightness",         "list-separator",  "map-get",
    "map-has-key",   "map-keys",       "map-merge",         "map-remove",      "map-values",
    "max",           "min",            "mix",               "mixin-exists",    "nth",
    "opacify",       "percentage",     "quote",             "random",          "red",
    "round",         "saturation",     "scale-color",       "selector-append", "selector-extend",
    "selector-nest", "selector-parse", "selector-replace",  "selector-unify",  "set-nth",
    "simple-selectors", "str-index",   "str-insert",        "str-length",      "str-slice",
    "to-lower-case", "to-upper-case",  "transparentize",    "type-of",         "unique-id",
    "unit",          "unitless",       "unquote",           "variable-exists", "zip",
};

// Compares each name with its predecessor. An array size larger than the number of names fails
// too, since the spare entries are empty views, which sort before "zip".
constexpr bool sorted() {
  for (size_t i = 1; i < kDisallowed.size(); ++i) {
    // Strict, so a name listed twice fails as well as a misplaced one.
    if (!(kDisallowed[i - 1] < kDisallowed[i])) return false;
  }
  return true;
}
// Without this, a name added out of order could make the search miss names that are in the table.
static_assert(sorted());

}  // namespace

bool plain_css_disallowed_function(std::string_view name) {
  // Uses the same string_view ordering that sorted() checks.
  return std::binary_search(kDisallowed.begin(), kDisallowed.end(), name);
}

}  // namespace tovin
