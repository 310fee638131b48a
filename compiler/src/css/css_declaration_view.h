#pragma once
// CssDeclarationView, a declaration as the output tree keeps it and as its readers see it.
#include <string>
#include <string_view>

#include "css/css_records.h"
#include "interner/interner.h"
#include "source/source_span.h"
#include "value/sass_value.h"

namespace tovin {

// A declaration read in place: its name and flags, and either the span of its plain-text value
// or the whole declaration, held elsewhere, of a computed one. 16 bytes: a tree of small rules
// holds one declaration per rule, most of them plain text, which a fresh process pays for in
// pages, so the tree keeps one of these per declaration and a whole `CssDeclaration` only for
// a computed value. Valid while the holder of that declaration keeps it.
class CssDeclarationView {
 public:
  // Of a plain-text declaration, the text itself; of a computed one, `declaration` in place.
  static CssDeclarationView of(const CssDeclaration& declaration) {
    return declaration.is_plain_text() ? CssDeclarationView(declaration.name, declaration.is_custom_property,
                                                            declaration.value_span)
                                       : CssDeclarationView(declaration);
  }

  InternedString name() const { return name_; }
  // The name as written starts with "--"; written without a space after ":".
  bool is_custom_property() const { return is_custom_property_; }
  // The value is the unquoted string spelled by the source text at value_span().
  bool is_plain_text() const { return plain_text_; }
  // Where the value was written; its errors are reported here.
  SourceSpan value_span() const { return plain_text_ ? text_span_ : computed_->value_span; }
  // The value of a computed declaration; not for a plain text.
  const SassValue& computed_value() const { return computed_->value; }
  // The value as a Sass value, made anew for a plain text, which is `text`.
  SassValue sass_value(std::string_view text) const {
    return plain_text_ ? SassValue::unquoted(std::string(text)) : computed_->value;
  }
  bool is_blank() const { return plain_text_ ? text_span_.length() == 0 : computed_->value.is_blank(); }

 private:
  CssDeclarationView(InternedString name, bool is_custom_property, SourceSpan text_span)
      : name_(name), is_custom_property_(is_custom_property), plain_text_(true), text_span_(text_span) {}
  explicit CssDeclarationView(const CssDeclaration& computed)
      : name_(computed.name), is_custom_property_(computed.is_custom_property), plain_text_(false),
        computed_(&computed) {}

  InternedString name_;
  bool is_custom_property_;
  bool plain_text_;
  // The member `plain_text_` names.
  union {
    SourceSpan text_span_;
    const CssDeclaration* computed_;
  };
};
static_assert(sizeof(CssDeclarationView) <= 16);

}  // namespace tovin
