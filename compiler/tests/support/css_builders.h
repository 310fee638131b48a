/*
 * Turns short test arguments into CssStmt values, so that a test can state its output statements
 * almost as CSS. The selectors come from the selector_test builders, which this header also brings
 * into its own namespace. Builders with a group_end parameter hand it to CssStmt beside the node;
 * the others convert straight from the node.
 */
#pragma once
// Short builders of CSS output statements for tests.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "css/css_stmt.h"
#include "support/selector_builders.h"

namespace tovin::css_test {

using namespace selector_test;

inline CssStmt rule(SelectorList list, bool group_end = false) {
  return CssStmt(CssStyleRule{ExtendedSelector::make(std::move(list))}, group_end);
}
// A rule whose selector is one type selector per name, as in "a, b".
inline CssStmt rule(std::initializer_list<std::string_view> types, bool group_end = false) {
  // The names "a" and "b" become two complex selectors of one compound each, not a descendant
  // pair.
  std::vector<ComplexSelector> complexes;
  for (std::string_view name : types) complexes.push_back(one(type(name)));
  return rule(sl(std::move(complexes)), group_end);
}
// The last field is derived from the name: "--x" gives true and "color" gives false, so a caller
// can't set it separately.
inline CssStmt decl(std::string_view name, SassValue value, SourceSpan span = {}) {
  return CssDeclaration{InternedString::intern_view(name), std::move(value), span, name.starts_with("--")};
}
inline CssStmt decl(std::string_view name, std::string_view unquoted_text) {
  return decl(name, SassValue::unquoted(std::string(unquoted_text)));
}
inline CssStmt null_decl(std::string_view name) { return decl(name, SassValue::null()); }
inline CssStmt media(std::vector<MediaQuery> queries, bool group_end = false) {
  return CssStmt(CssMedia{std::move(queries)}, group_end);
}
// The modifier comes last here but first in MediaQuery. It has the same type as the media type, so
// swapping the two would still compile.
inline MediaQuery query(std::optional<std::string> type, std::vector<std::string> conditions = {},
                        bool conjunction = true, std::optional<std::string> modifier = std::nullopt) {
  return MediaQuery{std::move(modifier), std::move(type), std::move(conditions), conjunction};
}
inline CssStmt at_rule(std::string name, std::string params, bool has_body, bool group_end = false) {
  return CssStmt(CssUnknownAtRule{std::move(name), std::move(params), has_body}, group_end);
}
inline CssStmt supports(std::string params, bool group_end = false) {
  return CssStmt(CssSupports{std::move(params)}, group_end);
}
inline CssStmt comment(std::string text, SourceSpan span = {}) { return CssComment{std::move(text), span}; }
inline CssStmt keyframes(std::vector<KeyframeSelector> selectors) {
  return CssKeyframeBlock{std::move(selectors)};
}
inline CssStmt import(std::string url, std::optional<std::string> modifiers = std::nullopt) {
  return CssImport{std::move(url), std::move(modifiers)};
}

}  // namespace tovin::css_test
