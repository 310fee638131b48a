#pragma once
// The records behind the expression kinds.
#include <optional>
#include <string>
#include <utility>

#include "ast/arguments.h"
#include "ast/color_literal.h"
#include "ast/expr.h"
#include "ast/interpolation.h"
#include "ast/literal_unit.h"
#include "ast/located.h"
#include "ast/supports_condition.h"
#include "ast/unary_op.h"
#include "source/source_span.h"
#include "interner/interner.h"
#include "utils/arena.h"
#include "value/binary_op.h"
#include "value/fuzzy_float.h"
#include "value/value_enums.h"

// The records behind the expression kinds. Each is built by the parser and stored in the
// tree's arena with `AstExpr::make`; lists in them are arena lists.
namespace tovin {

class InterpolationBuffer;

// The one-byte fields come last, so that the record is four words.
struct BinaryOpExpr {
  BinaryOpExpr(AstExpr lhs_in, BinaryOp op_in, AstExpr rhs_in, bool allows_slash_in, SourceSpan span_in)
      : lhs(lhs_in), rhs(rhs_in), span(span_in), op(op_in), allows_slash(allows_slash_in) {}

  AstExpr lhs;
  AstExpr rhs;
  SourceSpan span;
  BinaryOp op = BinaryOp::Plus;
  // The "/" stands between two operands that may be printed as a slash-separated pair.
  bool allows_slash = false;

  void write_debug(std::string& out) const;
};

// calc(), min(), max() or clamp() parsed as a calculation.
struct CalculationExpr {
  CalculationName name = CalculationName::Calc;
  ArenaList<AstExpr> args;
  SourceSpan span;  // from the name to the closing parenthesis
};

struct FunctionCallExpr {
  std::optional<Located<Identifier>> namespace_;  // "namespace"
  Identifier name;
  const ArgumentInvocation* arguments = nullptr;  // in the same arena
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
  ArenaList<Located<AstExpr>> elems;
  ListSeparator separator = ListSeparator::Undecided;
  Brackets brackets = Brackets::None;

  void write_debug(std::string& out) const;
};

// A map literal: its entries in source order, each a key with its span and a value.
struct AstSassMap {
  ArenaList<std::pair<Located<AstExpr>, AstExpr>> entries;

  void write_debug(std::string& out) const;
};

// A number literal: its value and its unit.
struct NumberExpr {
  FuzzyFloat n;
  LiteralUnit unit;
};

// A parenthesised expression.
struct ParenExpr {
  AstExpr inner;
};

// The contents of a string literal and its quotes.
struct StringExpr {
  Interpolation text;
  QuoteKind quotes = QuoteKind::Quoted;

  // Appends the literal back in CSS source form, its parts apart from those before them: an
  // unquoted string as it is; a quoted one inside double quotes (single quotes when its text
  // holds a double quote and no single quote), with newlines written as "\a", the quote and
  // backslashes escaped, and, when escape_interpolation is set, "#{" written as "\#{".
  void append_as_interpolation(InterpolationBuffer& out, bool escape_interpolation) const;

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
