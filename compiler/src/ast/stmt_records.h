#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <tsl/ordered_set.h>

#include "ast/arguments.h"
#include "ast/expr.h"
#include "ast/interpolation.h"
#include "ast/located.h"
#include "ast/stmt.h"
#include "ast/supports_condition.h"
#include "error/source_span.h"
#include "interner/interner.h"

// The records behind the statement kinds. Each is built by a statement parser and handed to an
// `AstStmt` constructor, which shares it. A "body" is a list of statements in source order.
namespace tovin {

using AstBody = std::vector<AstStmt>;
// The names of a show or hide clause, in source order.
using IdentifierSet = tsl::ordered_set<Identifier, std::hash<Identifier>, std::equal_to<Identifier>,
                                       std::allocator<Identifier>, std::vector<Identifier>>;

// @if or @else if.
struct AstIfClause {
  AstExpr condition;
  AstBody body;

  void write_debug(std::string& out) const;
};

// An @if chain: the @if and each @else if in order, and the final @else.
struct AstIf {
  std::vector<AstIfClause> if_clauses;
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
  std::optional<Located<AstExpr>> value;
  AstBody body;
  SourceSpan span;

  void write_debug(std::string& out) const;
};

struct AstEach {
  std::vector<Identifier> variables;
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
  // Null when the rule has no block. Shared, so that a running mixin and its @content rules
  // can hold the block.
  std::shared_ptr<const AstContentBlock> content;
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
  std::string text;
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
  std::string url;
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
struct AstImport {
  enum class Kind : uint8_t { Sass, Plain };

  AstImport(AstSassImport i) : value(std::move(i)) {}
  AstImport(AstPlainCssImport i) : value(std::move(i)) {}

  Kind kind() const { return static_cast<Kind>(value.index()); }
  const AstSassImport* as_sass() const { return std::get_if<AstSassImport>(&value); }
  const AstPlainCssImport* as_plain() const { return std::get_if<AstPlainCssImport>(&value); }

  void write_debug(std::string& out) const;

  std::variant<AstSassImport, AstPlainCssImport> value;
};

struct AstImportRule {
  std::vector<AstImport> imports;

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
  std::filesystem::path url;  // the quoted URL's text
  std::optional<std::string> namespace_;  // "namespace"; absent for "as *"
  std::vector<ConfiguredVariable> configuration;
  SourceSpan span;

  void write_debug(std::string& out) const;
};

struct AstForwardRule {
  std::filesystem::path url;
  std::optional<IdentifierSet> shown_mixins_and_functions;
  std::optional<IdentifierSet> shown_variables;
  std::optional<IdentifierSet> hidden_mixins_and_functions;
  std::optional<IdentifierSet> hidden_variables;
  std::optional<std::string> prefix;  // of an "as" clause
  std::vector<ConfiguredVariable> configuration;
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
