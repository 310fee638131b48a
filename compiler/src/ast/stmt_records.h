#pragma once
// The records behind the statement kinds.
#include <cassert>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "ast/arguments.h"
#include "ast/expr.h"
#include "ast/interpolation.h"
#include "ast/located.h"
#include "ast/optional_expr.h"
#include "ast/packed_field.h"
#include "ast/self_update_call.h"
#include "ast/stmt.h"
#include "ast/supports_condition.h"
#include "source/source_span.h"
#include "interner/interner.h"
#include "utils/arena.h"

// The records behind the statement kinds. Each is built by a statement parser and stored in
// the tree's arena with `AstStmt::make`; lists and texts in them live in the same arena. A
// "body" is a list of statements in source order.
namespace tovin {

// The names of a show or hide clause, each once, in source order.
using IdentifierSet = ArenaList<Identifier>;

// @if or @else if.
struct AstIfClause {
  AstExpr condition;
  AstBody body;

  void write_debug(std::string& out) const;
};

// An @if chain: the @if and each @else if in order, and the final @else.
struct AstIf {
  ArenaList<AstIfClause> if_clauses;
  std::optional<AstBody> else_clause;

  void write_debug(std::string& out) const;
};

struct AstFor {
  Located<Identifier> variable;
  Located<AstExpr> from;
  Located<AstExpr> to;
  bool is_exclusive = false;  // "to" rather than "through"
  AstBody body;

  void write_debug(std::string& out) const;
};

struct AstReturn {
  AstExpr val;
  SourceSpan span;

  void write_debug(std::string& out) const;
};

// A style rule; the selector is parsed after evaluation. The rule's span starts where its
// selector's does, and most selectors are one piece of text as long as their span, so the
// record is six 4-byte words: the selector, the body and two positions. Any other selector
// is kept with its span's end in a record of its own, which the selector field points at as
// a lone expression part (a form no selector kept in place has).
class AstRuleSet {
 public:
  // The span runs from the selector's start to the end of the block.
  AstRuleSet(Arena& arena, Interpolation selector, AstBody body, SourceSpan selector_span, SourceSpan span)
      : selector_(in_place(selector, selector_span)
                      ? selector
                      : Interpolation{InterpolationParts::single(InterpolationPart::expr(
                            reinterpret_cast<const Located<AstExpr>*>(arena.make<Apart>(Apart{selector, selector_span.end}))))}),
        body_(body),
        begin_(selector_span.begin),
        end_(span.end) {
    assert(span.begin == selector_span.begin);
  }

  Interpolation selector() const {
    const Apart* held = apart();
    return held ? held->selector : selector_.get();
  }
  // A copy of the view: a one-statement body holds its statement, so a pointer into it lasts
  // as long as the copy.
  AstBody body() const { return body_.get(); }
  SourceSpan selector_span() const {
    const Apart* held = apart();
    if (held) return {begin_, held->selector_end};
    return {begin_, begin_ + static_cast<uint32_t>(selector_.get().contents.front().as_string()->size())};
  }
  SourceSpan span() const { return {begin_, end_}; }

  void write_debug(std::string& out) const;

 private:
  struct Apart {
    Interpolation selector;
    uint32_t selector_end;
  };
  // The selector is one piece of text as long as its span, which it therefore need not keep.
  static bool in_place(const Interpolation& selector, SourceSpan selector_span) {
    if (selector.contents.size() != 1) return false;
    const std::optional<std::string_view> text = selector.contents.front().as_string();
    return text && text->size() == selector_span.length();
  }
  const Apart* apart() const {
    const Interpolation selector = selector_.get();
    if (selector.contents.size() != 1) return nullptr;
    return reinterpret_cast<const Apart*>(selector.contents.front().as_expr());
  }

  PackedField<Interpolation> selector_;
  PackedField<AstBody> body_;
  uint32_t begin_;
  uint32_t end_;
};

// A declaration, also a nested property (its children in body()). Most declarations are
// `name: value` with a plain name, so the record is six 4-byte words: the plain name as its
// interned key (which the evaluator would otherwise make on every run), a value that is one
// plain unquoted word of the source as that text alone, the value's span as 16-bit offsets
// into the declaration's. The rest (a name with interpolation, a value with children, or a
// value too far or too long for those offsets) is kept in a record of its own.
class AstStyle {
 public:
  AstStyle(Arena& arena, Interpolation name, OptionalExpr<Located<AstExpr>> value, AstBody body, SourceSpan span)
      : AstStyle(arena, name, key_for(name), value, body, span) {}
  // With the key of the name made already: key_for(name), which the parser keeps for names
  // it has met.
  AstStyle(Arena& arena, Interpolation name, InternedString plain_name, OptionalExpr<Located<AstExpr>> value,
           AstBody body, SourceSpan span);
  // A declaration without children whose value is the unquoted string spelled by the source
  // text at value_span, which starts at `text` and is as long as the span; it must pass
  // holds_plain_value().
  static AstStyle with_plain_value(InternedString plain_name, const char* text, SourceSpan value_span,
                                   SourceSpan span);
  // Whether a declaration of a plain name (key_for() of it) whose value is at value_span
  // keeps everything in the record itself.
  static bool holds_plain_value(InternedString plain_name, SourceSpan value_span, SourceSpan span) {
    return !plain_name.is_null() && value_span.begin >= span.begin && value_span.end >= value_span.begin &&
           value_span.end <= span.end && value_span.begin - span.begin <= UINT16_MAX &&
           value_span.length() <= UINT16_MAX;
  }
  // The text a name is kept interned by: its one piece of text, when it has one.
  static std::optional<std::string_view> plain_name_text(const Interpolation& name) {
    if (name.contents.size() != 1) return std::nullopt;
    const std::optional<std::string_view> text = name.contents.front().as_string();
    if (!text || text->empty() || !InterpolationPart::fits_in_place(*text)) return std::nullopt;
    return text;
  }
  static InternedString key_for(const Interpolation& name) {
    const std::optional<std::string_view> text = plain_name_text(name);
    return text ? InternedString::intern_view(*text) : InternedString();
  }

  // The name as written.
  Interpolation name() const;
  // The key of the name when it is one piece of text, else the null key.
  InternedString plain_name() const { return plain_name_; }

  // A value is there: an expression or plain text. A nested property may have only children.
  bool has_value() const;
  // The value when it is an expression.
  OptionalExpr<Located<AstExpr>> value_expression() const;
  // The text of a value that is plain text: it evaluates as that unquoted string.
  std::optional<std::string_view> plain_value() const;
  // The value's span; empty when there is no value.
  SourceSpan value_span() const;
  // plain_value() and value_span() read in place, for the evaluator's path of plain
  // declarations: the text, or null for a value of any other form.
  const char* plain_value_text() const {
    return form() == kPlainValue ? static_cast<const char*>(value_.get().record()) : nullptr;
  }
  SourceSpan plain_value_span() const { return value_span_in_place(); }
  // value_expression() read in place, for the evaluator's path of declarations with a plain
  // name and no children: the expression (its span is plain_value_span()), or nothing for a
  // record of any other form.
  std::optional<AstExpr> expression_in_place() const {
    if (form() != kExpression) return std::nullopt;
    const TaggedRecord<uint8_t> value = value_.get();
    return AstExpr(static_cast<AstExpr::Kind>(value.kind() & kExprKindMask), value.record());
  }

  const AstBody& body() const;
  SourceSpan span() const { return {begin_, end_}; }

  // Written as the readers' tree: a plain-text value as the string literal it stands for.
  void write_debug(std::string& out) const;

 private:
  // The kind byte of value_: the form in its top bits, the expression's kind below.
  static constexpr uint8_t kFormMask = 0x60;
  static constexpr uint8_t kExpression = 0x00;
  static constexpr uint8_t kPlainValue = 0x20;
  static constexpr uint8_t kNoValue = 0x40;
  static constexpr uint8_t kApart = 0x60;  // the record is an Apart
  static constexpr uint8_t kExprKindMask = 0x1F;
  struct Apart {
    Interpolation name;
    OptionalExpr<Located<AstExpr>> value;
    AstBody body;
  };

  AstStyle(InternedString plain_name, TaggedRecord<uint8_t> value, SourceSpan value_span, SourceSpan span);
  uint8_t form() const { return value_.get().kind() & kFormMask; }
  const Apart& apart() const { return *static_cast<const Apart*>(value_.get().record()); }
  // The value's span as the record holds it (kExpression, kPlainValue).
  SourceSpan value_span_in_place() const {
    const uint32_t value_begin = begin_ + value_offset_;
    return {value_begin, value_begin + value_length_};
  }

  PackedField<TaggedRecord<uint8_t>> value_;
  InternedString plain_name_;
  uint32_t begin_;
  uint32_t end_;
  // The value's span in place: its start from begin_, and its length.
  uint16_t value_offset_ = 0;
  uint16_t value_length_ = 0;
};

// The constructors are inline: the parser makes one for nearly every declaration.
inline AstStyle::AstStyle(InternedString plain_name, TaggedRecord<uint8_t> value, SourceSpan value_span, SourceSpan span)
    : value_(value), plain_name_(plain_name), begin_(span.begin), end_(span.end) {
  const uint8_t form = value.kind() & kFormMask;
  if (form == kExpression || form == kPlainValue) {
    assert(holds_plain_value(plain_name, value_span, span));
    value_offset_ = static_cast<uint16_t>(value_span.begin - span.begin);
    value_length_ = static_cast<uint16_t>(value_span.length());
  }
}

inline AstStyle::AstStyle(Arena& arena, Interpolation name, InternedString plain_name, OptionalExpr<Located<AstExpr>> value,
                   AstBody body, SourceSpan span)
    : AstStyle(plain_name,
               !body.empty() || plain_name.is_null() || (value && !holds_plain_value(plain_name, value->span, span))
                   ? TaggedRecord<uint8_t>(kApart, arena.make<Apart>(Apart{name, value, body}))
               : value ? TaggedRecord<uint8_t>(static_cast<uint8_t>(kExpression | static_cast<uint8_t>(value->node.kind())),
                                               value->node.handle_.record())
                       : TaggedRecord<uint8_t>(kNoValue, nullptr),
               value ? value->span : SourceSpan(), span) {
  assert(plain_name == key_for(name));
}

inline AstStyle AstStyle::with_plain_value(InternedString plain_name, const char* text, SourceSpan value_span,
                                   SourceSpan span) {
  return AstStyle(plain_name, TaggedRecord<uint8_t>(kPlainValue, text), value_span, span);
}

struct AstEach {
  ArenaList<Identifier> variables;
  AstExpr list;
  AstBody body;

  void write_debug(std::string& out) const;
};

// @media; the query is re-parsed after evaluation.
struct AstMedia {
  Interpolation query;
  SourceSpan query_span;
  AstBody body;
  SourceSpan span;

  void write_debug(std::string& out) const;
};

// The block passed to a mixin by @include, with the parameters of its using clause.
struct AstContentBlock {
  ArgumentDeclaration args;
  AstBody body;

  void write_debug(std::string& out) const;
};

struct AstInclude {
  std::optional<Located<Identifier>> namespace_;  // "namespace"
  Located<Identifier> name;
  ArgumentInvocation args;
  // Null when the rule has no block. A running mixin and its @content rules may hold the
  // block beyond the parse; they keep the stylesheet's `StylesheetPtr` beside it.
  const AstContentBlock* content = nullptr;
  SourceSpan span;

  void write_debug(std::string& out) const;
};

struct AstWhile {
  AstExpr condition;
  AstBody body;

  void write_debug(std::string& out) const;
};

// The expression comes first and the flags last, so that the record is five words.
struct AstVariableDecl {
  AstVariableDecl(std::optional<Located<Identifier>> namespace_in, Identifier name_in, AstExpr value_in,
                  bool is_guarded_in, bool is_global_in, SourceSpan span_in)
      : value(value_in), namespace_(namespace_in), name(name_in), span(span_in), is_guarded(is_guarded_in),
        is_global(is_global_in),
        updates_itself(!is_guarded_in && !namespace_in && is_self_update_call(name_in, value_in)) {}

  AstExpr value;
  std::optional<Located<Identifier>> namespace_;  // "namespace": namespace.$name
  Identifier name;
  SourceSpan span;
  bool is_guarded = false;  // !default
  bool is_global = false;   // !global
  // `$x: f($x, ...)` as `is_self_update_call` means it, neither guarded nor namespaced: the
  // call may take the variable's value instead of a copy.
  bool updates_itself = false;

  void write_debug(std::string& out) const;
};

// A /* */ comment that reaches the output, from "/*" to "*/".
struct AstLoudComment {
  Interpolation text;
  SourceSpan span;

  void write_debug(std::string& out) const;
};

// A // comment kept in the tree; it produces no output.
struct AstSilentComment {
  std::string_view text;
  SourceSpan span;

  void write_debug(std::string& out) const;
};

struct AstFunctionDecl {
  Located<Identifier> name;
  ArgumentDeclaration arguments;
  AstBody body;

  void write_debug(std::string& out) const;
};

struct AstMixin {
  Identifier name;
  ArgumentDeclaration args;
  AstBody body;
  bool has_content = false;  // the body holds an @content rule

  void write_debug(std::string& out) const;
};

struct AstContentRule {
  ArgumentInvocation args;

  void write_debug(std::string& out) const;
};

struct AstWarn {
  AstExpr value;
  SourceSpan span;

  void write_debug(std::string& out) const;
};

// An at-rule the parser does not know, passed through to the output.
struct AstUnknownAtRule {
  Interpolation name;
  std::optional<Interpolation> value;
  std::optional<AstBody> body;  // absent when the rule has no block
  SourceSpan span;

  void write_debug(std::string& out) const;
};

struct AstErrorRule {
  AstExpr value;
  SourceSpan span;

  void write_debug(std::string& out) const;
};

struct AstExtendRule {
  Interpolation value;
  bool is_optional = false;  // !optional
  SourceSpan span;

  void write_debug(std::string& out) const;
};

struct AstAtRootRule {
  AstBody body;
  std::optional<Located<Interpolation>> query;
  SourceSpan span;

  void write_debug(std::string& out) const;
};

struct AstDebugRule {
  AstExpr value;
  SourceSpan span;

  void write_debug(std::string& out) const;
};

// A stylesheet to load and run.
struct AstSassImport {
  std::string_view url;
  SourceSpan span;

  void write_debug(std::string& out) const;
};

// An import written to the output as a CSS @import.
struct AstPlainCssImport {
  Interpolation url;
  std::optional<Interpolation> modifiers;  // the supports() and media text after the url
  SourceSpan span;

  void write_debug(std::string& out) const;
};

// One comma-separated target of @import.
class AstImport {
 public:
  enum class Kind : uint8_t { Sass, Plain };

  AstImport(AstSassImport i) : kind_(Kind::Sass), sass_(i) {}
  AstImport(AstPlainCssImport i) : kind_(Kind::Plain), plain_(i) {}

  Kind kind() const { return kind_; }
  const AstSassImport* as_sass() const { return kind_ == Kind::Sass ? &sass_ : nullptr; }
  const AstPlainCssImport* as_plain() const { return kind_ == Kind::Plain ? &plain_ : nullptr; }

  void write_debug(std::string& out) const;

 private:
  Kind kind_;
  union {
    AstSassImport sass_;
    AstPlainCssImport plain_;
  };
};

struct AstImportRule {
  ArenaList<AstImport> imports;

  void write_debug(std::string& out) const;
};

// One entry of the with clause of @use or @forward.
struct ConfiguredVariable {
  Located<Identifier> name;
  Located<AstExpr> expr;
  bool is_guarded = false;  // !default

  void write_debug(std::string& out) const;
};

struct AstUseRule {
  std::string_view url;                         // the quoted URL's text
  std::optional<std::string_view> namespace_;  // "namespace"; absent for "as *"
  ArenaList<ConfiguredVariable> configuration;
  SourceSpan span;

  void write_debug(std::string& out) const;
};

struct AstForwardRule {
  std::string_view url;
  std::optional<IdentifierSet> shown_mixins_and_functions;
  std::optional<IdentifierSet> shown_variables;
  std::optional<IdentifierSet> hidden_mixins_and_functions;
  std::optional<IdentifierSet> hidden_variables;
  std::optional<std::string_view> prefix;  // of an "as" clause
  ArenaList<ConfiguredVariable> configuration;
  SourceSpan span;

  void write_debug(std::string& out) const;
};

struct AstSupportsRule {
  AstSupportsCondition condition;
  AstBody body;
  SourceSpan span;

  void write_debug(std::string& out) const;
};

}  // namespace tovin
