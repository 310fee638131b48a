#pragma once
// The evaluated query of an @at-root rule.
#include <set>
#include <string>
#include <string_view>

namespace tovin {

// The evaluated query of an `@at-root` rule: which enclosing rules its body leaves.
struct AtRootQuery {
  // Rule names after `with:` or `without:`, lower-cased.
  std::set<std::string, std::less<>> names;
  // `with:` (true) or `without:` (false).
  bool include = false;
  // `names` holds "all" / "rule".
  bool all = false;
  bool rule = false;

  // An `@at-root` written without a query leaves style rules only.
  static AtRootQuery default_query() {
    AtRootQuery q;
    q.rule = true;
    return q;
  }

  // Whether the body leaves an at-rule of this (lower-case) name: "media", "supports",
  // "keyframes" or an unknown at-rule's name.
  bool excludes_name(std::string_view name) const { return (all || names.contains(name)) != include; }
  bool excludes_style_rules() const { return (all || rule) != include; }

  friend bool operator==(const AtRootQuery&, const AtRootQuery&) = default;
};

}  // namespace tovin
