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
// record: the output tree links them by index (css/css_tree.h). Nor is the mark of a group's end:
// its holder, the tree's node or a `CssStmt`, keeps it.
namespace tovin {

struct CssStyleRule {
  // Shared with the extension store, which may still rewrite the list after the rule was added.
  ExtendedSelector selector;
};
static_assert(sizeof(CssStyleRule) <= 8);

// A declaration as the evaluator makes it, its value inline. The tree keeps a plain-text one as
// a `CssDeclarationView` alone and a computed one whole besides (css/css_tree_store.h).
struct CssDeclaration {
  CssDeclaration(InternedString name, SassValue value, SourceSpan value_span, bool is_custom_property)
      : value(std::move(value)), is_custom_property(is_custom_property), name(name), value_span(value_span) {}
  // A declaration whose value is the unquoted string spelled by the source text at
  // `value_span`. The text is neither copied nor pointed at: every source stays in the
  // compile's source map until the output is written, and the writer reads it there.
  static CssDeclaration plain_text(InternedString name, SourceSpan value_span, bool is_custom_property) {
    CssDeclaration declaration(name, SassValue(), value_span, is_custom_property);
    declaration.plain_text_ = true;
    return declaration;
  }

  // The value is plain source text (plain_text()); `value` is null then.
  bool is_plain_text() const { return plain_text_; }

  // The name and the flags take what is padding at the value's end: the tree keeps every
  // computed declaration whole.
  [[no_unique_address]] SassValue value;
  // The name as written starts with "--"; written without a space after ":".
  bool is_custom_property = false;

 private:
  bool plain_text_ = false;

 public:
  InternedString name;
  // Where the value was written; its errors are reported here.
  SourceSpan value_span;
};
static_assert(sizeof(CssDeclaration) <= 48);

struct CssMedia {
  std::vector<MediaQuery> queries;
};

struct CssUnknownAtRule {
  // Without the "@".
  std::string name;
  // Possibly empty.
  std::string params;
  // Written with a block, even an empty one.
  bool has_body = false;
};

struct CssSupports {
  // The condition text, possibly empty.
  std::string params;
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
