#pragma once
// The records of the eight kinds of CSS output statement.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "css/keyframe_selector.h"
#include "ast/media_query.h"
#include "source/source_span.h"
#include "interner/interner.h"
#include "selector/extend/extended_selector.h"
#include "value/sass_value.h"

// The records of the eight CSS statement kinds. A statement's children are not part of its
// record: the output tree links them by index (css/css_tree.h).
namespace tovin {

struct CssStyleRule {
  // Shared with the extension store, which may still rewrite the list after the rule was added.
  ExtendedSelector selector;
  bool is_group_end = false;
};

struct CssDeclaration {
  CssDeclaration(InternedString name, SassValue value, SourceSpan value_span, bool is_custom_property)
      : value(std::move(value)), value_span(value_span), name(name), is_custom_property(is_custom_property) {}

  // The value first: packed this way a declaration takes 56 bytes, not 64.
  SassValue value;
  // Where the value was written; its errors are reported here.
  SourceSpan value_span;
  InternedString name;
  // The name as written starts with "--"; written without a space after ":".
  bool is_custom_property = false;
};

struct CssMedia {
  std::vector<MediaQuery> queries;
  bool is_group_end = false;
};

struct CssUnknownAtRule {
  // Without the "@".
  std::string name;
  // Possibly empty.
  std::string params;
  // Written with a block, even an empty one.
  bool has_body = false;
  bool is_group_end = false;
};

struct CssSupports {
  // The condition text, possibly empty.
  std::string params;
  bool is_group_end = false;
};

struct CssComment {
  // The whole loud comment from "/*" to "*/", interpolation done.
  std::string text;
  // Its start column decides how its later lines are re-indented.
  SourceSpan span;
};

struct CssKeyframeBlock {
  std::vector<KeyframeSelector> selectors;
};

struct CssImport {
  // Written unchanged.
  std::string url;
  // Media and supports modifiers.
  std::optional<std::string> modifiers;
};

}  // namespace tovin
