#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ast/arguments.h"
#include "ast/expr.h"
#include "ast/interpolation.h"
#include "ast/located.h"
#include "ast/optional_expr.h"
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

// A style rule; the selector is parsed after evaluation.
struct AstRuleSet {
  Interpolation selector;
  AstBody body;
  SourceSpan selector_span;
  SourceSpan span;

  void write_debug(std::string& out) const;
};

// A declaration, also a nested property (its children in `body`).
struct AstStyle {
  Interpolation name;
  OptionalExpr<Located<AstExpr>> value;
  AstBody body;
  SourceSpan span;

  void write_debug(std::string& out) const;
};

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

struct AstVariableDecl {
  std::optional<Located<Identifier>> namespace_;  // "namespace": namespace.$name
  Identifier name;
  AstExpr value;
  bool is_guarded = false;  // !default
  bool is_global = false;   // !global
  SourceSpan span;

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
