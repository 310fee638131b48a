#pragma once
#include <cassert>
#include <cstdint>
#include <string>
#include <type_traits>

#include "ast/forward.h"
#include "ast/tagged_record.h"
#include "utils/arena.h"

namespace tovin {

// The payloads of the kinds without data.
struct TrueExpr {};
struct FalseExpr {};
struct NullExpr {};
struct ParentSelectorExpr {};  // "&"

// One expression of the syntax tree, one of 18 kinds: the kind and a pointer to its record
// (in one word where the platform allows, see TaggedRecord),
// which lives in the arena of the tree's stylesheet and never changes. The kinds without data
// point at nothing. Copying an expression copies the handle; it is valid while the arena lives.
class AstExpr {
 public:
  enum class Kind : uint8_t {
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

  // The Null expression.
  constexpr AstExpr() = default;

  constexpr AstExpr(TrueExpr) : handle_(Kind::True) {}
  constexpr AstExpr(FalseExpr) : handle_(Kind::False) {}
  constexpr AstExpr(NullExpr) : handle_(Kind::Null) {}
  constexpr AstExpr(ParentSelectorExpr) : handle_(Kind::ParentSelector) {}

  // The record of kind R copied into the arena (or, for a kind without data, no copy).
  template <class R>
  static AstExpr make(Arena& arena, const R& record);
  // A record already stored where the tree lives.
  template <class R>
  static AstExpr of(const R* record);

  Kind kind() const { return handle_.kind(); }

  // The record of kind R, or null when the expression is of another kind.
  template <class R>
  const R* get_if() const;
  // The record of kind R; the expression must be of that kind.
  template <class R>
  const R& get() const {
    const R* p = get_if<R>();
    assert(p);
    return *p;
  }
  template <class R>
  bool is() const {
    return get_if<R>() != nullptr;
  }

  void write_debug(std::string& out) const;

 private:
  template <class T>
  friend class OptionalExpr;
  friend class AstStyle;  // keeps the handle's parts in a packed form
  AstExpr(Kind kind, const void* record) : handle_(kind, record) {}
  // The value an absent OptionalExpr holds: a kind no expression has.
  static AstExpr absent() { return AstExpr(kAbsent, nullptr); }
  bool is_absent() const { return kind() == kAbsent; }
  static constexpr Kind kAbsent = static_cast<Kind>(0xFF);

  TaggedRecord<Kind> handle_{Kind::Null};
};

// The kind whose payload is R.
template <class R>
struct ExprKindOf;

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

template <class R>
AstExpr AstExpr::make(Arena& arena, const R& record) {
  if constexpr (std::is_empty_v<R>) {
    return AstExpr(record);
  } else {
    return AstExpr(ExprKindOf<R>::kind, arena.make<R>(record));
  }
}

template <class R>
AstExpr AstExpr::of(const R* record) {
  static_assert(!std::is_empty_v<R>, "the kinds without data have constructors of their own");
  assert(record);
  return AstExpr(ExprKindOf<R>::kind, record);
}

template <class R>
const R* AstExpr::get_if() const {
  if (kind() != ExprKindOf<R>::kind) return nullptr;
  if constexpr (std::is_empty_v<R>) {
    static constexpr R kPayload{};
    return &kPayload;
  } else {
    return static_cast<const R*>(handle_.record());
  }
}

}  // namespace tovin
