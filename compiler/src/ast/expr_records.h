#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ast/arguments.h"
#include "ast/expr.h"
#include "ast/interpolation.h"
#include "ast/located.h"
#include "ast/supports_condition.h"
#include "ast/unary_op.h"
#include "error/source_span.h"
#include "interner/interner.h"
#include "value/binary_op.h"
#include "value/value_enums.h"

// The records behind the expression kinds. Each is built by the parser and handed to an
// `AstExpr` constructor, which shares it.
namespace tovin {

struct BinaryOpExpr {
  AstExpr lhs;
  BinaryOp op = BinaryOp::Plus;
  AstExpr rhs;
  // The "/" stands between two operands that may be printed as a slash-separated pair.
  bool allows_slash = false;
  SourceSpan span;

  void write_debug(std::string& out) const;
};

// calc(), min(), max() or clamp() parsed as a calculation.
struct CalculationExpr {
  CalculationName name = CalculationName::Calc;
  std::vector<AstExpr> args;
};

struct FunctionCallExpr {
  std::optional<Located<Identifier>> namespace_;  // "namespace"
  Identifier name;
  std::shared_ptr<const ArgumentInvocation> arguments;
  SourceSpan span;

  void write_debug(std::string& out) const;
};

// if(): the call's arguments.
struct Ternary {
  ArgumentInvocation args;

  void write_debug(std::string& out) const;
};

// A call whose name holds interpolation; always a plain CSS function.
struct InterpolatedFunction {
  Interpolation name;
  ArgumentInvocation arguments;
  SourceSpan span;

  void write_debug(std::string& out) const;
};

struct ListExpr {
  std::vector<Located<AstExpr>> elems;
  ListSeparator separator = ListSeparator::Undecided;
  Brackets brackets = Brackets::None;

  void write_debug(std::string& out) const;
};

// A map literal: its entries in source order, each a key with its span and a value.
struct AstSassMap {
  std::vector<std::pair<Located<AstExpr>, AstExpr>> entries;

  void write_debug(std::string& out) const;
};

// A parenthesised expression.
struct ParenExpr {
  AstExpr inner;
};

// The contents of a string literal and its quotes.
struct StringExpr {
  Interpolation text;
  QuoteKind quotes = QuoteKind::Quoted;

  // The literal back in CSS source form: an unquoted string as it is; a quoted one inside
  // double quotes (single quotes when its text holds a double quote and no single quote),
  // with newlines written as "\a", the quote and backslashes escaped, and, when
  // escape_interpolation is set, "#{" written as "\#{".
  Interpolation as_interpolation(bool escape_interpolation) const;

  void write_debug(std::string& out) const;
};

// The payload of the String kind: the string and the literal's span.
struct StringLiteral {
  StringExpr value;
  SourceSpan span;
};

struct UnaryOpExpr {
  UnaryOp op = UnaryOp::Plus;
  AstExpr operand;
  SourceSpan span;
};

// A variable reference, $name or namespace.$name.
struct VariableExpr {
  Located<Identifier> name;
  std::optional<Located<Identifier>> namespace_;  // "namespace"
};

}  // namespace tovin
