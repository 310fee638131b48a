#pragma once
// The expression handle of the syntax tree and the kinds it holds.
#include <cstdint>
#include <string>

#include "ast/forward.h"
#include "ast/tree_handle.h"

namespace tovin {

// The payloads of the kinds without data.
struct TrueExpr {};
struct FalseExpr {};
struct NullExpr {};
struct ParentSelectorExpr {};  // "&"

// The kinds of expression.
enum class AstExprKind : uint8_t {
  BinaryOp,
  True,
  False,
  Calculation,
  Color,
  FunctionCall,
  If,
  InterpolatedFunction,
  List,
  Map,
  Null,
  Number,
  Paren,
  ParentSelector,
  String,
  Supports,
  UnaryOp,
  Variable,
};

// The kind whose payload is R.
template <class R>
struct ExprKindOf;

// One expression of the syntax tree, one of 18 kinds, as a TreeHandle. The kinds without data
// point at nothing.
class AstExpr : public TreeHandle<AstExpr, AstExprKind, ExprKindOf> {
  using Base = TreeHandle<AstExpr, AstExprKind, ExprKindOf>;

 public:
  // The Null expression.
  constexpr AstExpr() : Base(Kind::Null) {}

  constexpr AstExpr(TrueExpr) : Base(Kind::True) {}
  constexpr AstExpr(FalseExpr) : Base(Kind::False) {}
  constexpr AstExpr(NullExpr) : Base(Kind::Null) {}
  constexpr AstExpr(ParentSelectorExpr) : Base(Kind::ParentSelector) {}

  void write_debug(std::string& out) const;

 private:
  friend Base;
  template <class T>
  friend class OptionalExpr;
  friend class AstStyle;  // keeps the handle's parts in a packed form
  using Base::Base;
  // The value an absent OptionalExpr holds: a kind no expression has.
  static AstExpr absent() { return AstExpr(kAbsent, nullptr); }
  bool is_absent() const { return kind() == kAbsent; }
  static constexpr Kind kAbsent = static_cast<Kind>(0xFF);
};

#define TOVIN_EXPR_KIND(Record, KindName) \
  template <>                             \
  struct ExprKindOf<Record> {             \
    static constexpr AstExpr::Kind kind = AstExpr::Kind::KindName; \
  };
TOVIN_EXPR_KIND(BinaryOpExpr, BinaryOp)
TOVIN_EXPR_KIND(TrueExpr, True)
TOVIN_EXPR_KIND(FalseExpr, False)
TOVIN_EXPR_KIND(CalculationExpr, Calculation)
TOVIN_EXPR_KIND(ColorLiteral, Color)
TOVIN_EXPR_KIND(FunctionCallExpr, FunctionCall)
TOVIN_EXPR_KIND(Ternary, If)
TOVIN_EXPR_KIND(InterpolatedFunction, InterpolatedFunction)
TOVIN_EXPR_KIND(ListExpr, List)
TOVIN_EXPR_KIND(AstSassMap, Map)
TOVIN_EXPR_KIND(NullExpr, Null)
TOVIN_EXPR_KIND(NumberExpr, Number)
TOVIN_EXPR_KIND(ParenExpr, Paren)
TOVIN_EXPR_KIND(ParentSelectorExpr, ParentSelector)
TOVIN_EXPR_KIND(StringLiteral, String)
TOVIN_EXPR_KIND(AstSupportsCondition, Supports)
TOVIN_EXPR_KIND(UnaryOpExpr, UnaryOp)
TOVIN_EXPR_KIND(VariableExpr, Variable)
#undef TOVIN_EXPR_KIND

}  // namespace tovin
