#pragma once
#include <cassert>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>

#include "unit/unit.h"
#include "value/color.h"
#include "value/fuzzy_float.h"

namespace tovin {

struct BinaryOpExpr;
struct CalculationExpr;
struct FunctionCallExpr;
struct Ternary;
struct InterpolatedFunction;
struct ListExpr;
struct AstSassMap;
struct ParenExpr;
struct StringLiteral;
struct AstSupportsCondition;
struct UnaryOpExpr;
struct VariableExpr;

// The payloads of the kinds without data.
struct TrueExpr {};
struct FalseExpr {};
struct NullExpr {};
struct ParentSelectorExpr {};  // "&"

// A number literal: its value and its unit.
struct NumberExpr {
  FuzzyFloat n;
  Unit unit;
};

// One expression of the syntax tree, one of 18 kinds. Every payload that holds more than a
// number sits behind a shared handle made by the parser and never changed afterwards, so an
// expression is a tag and three words and copying a tree is cheap.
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

  // Alternatives in kind order: the index is the kind.
  using Data = std::variant<std::shared_ptr<const BinaryOpExpr>, TrueExpr, FalseExpr,
                            std::shared_ptr<const CalculationExpr>, ColorPtr,
                            std::shared_ptr<const FunctionCallExpr>, std::shared_ptr<const Ternary>,
                            std::shared_ptr<const InterpolatedFunction>, std::shared_ptr<const ListExpr>,
                            std::shared_ptr<const AstSassMap>, NullExpr, NumberExpr,
                            std::shared_ptr<const ParenExpr>, ParentSelectorExpr,
                            std::shared_ptr<const StringLiteral>, std::shared_ptr<const AstSupportsCondition>,
                            std::shared_ptr<const UnaryOpExpr>, std::shared_ptr<const VariableExpr>>;

  // The Null expression.
  AstExpr() : data(std::in_place_type<NullExpr>) {}

  AstExpr(TrueExpr) : data(std::in_place_type<TrueExpr>) {}
  AstExpr(FalseExpr) : data(std::in_place_type<FalseExpr>) {}
  AstExpr(NullExpr) : data(std::in_place_type<NullExpr>) {}
  AstExpr(ParentSelectorExpr) : data(std::in_place_type<ParentSelectorExpr>) {}
  AstExpr(NumberExpr number) : data(std::in_place_type<NumberExpr>, std::move(number)) {}
  AstExpr(ColorPtr color) : data(std::in_place_type<ColorPtr>, std::move(color)) {}

  // Each record is moved into a new shared handle.
  AstExpr(BinaryOpExpr record);
  AstExpr(CalculationExpr record);
  AstExpr(FunctionCallExpr record);
  AstExpr(Ternary record);
  AstExpr(InterpolatedFunction record);
  AstExpr(ListExpr record);
  AstExpr(AstSassMap record);
  AstExpr(ParenExpr record);
  AstExpr(StringLiteral record);
  AstExpr(AstSupportsCondition record);
  AstExpr(UnaryOpExpr record);
  AstExpr(VariableExpr record);

  // Shares an existing record.
  template <class R>
  AstExpr(std::shared_ptr<const R> record) : data(std::in_place_type<std::shared_ptr<const R>>, std::move(record)) {
    assert(std::get<std::shared_ptr<const R>>(data));
  }

  AstExpr(const AstExpr&) = default;
  AstExpr(AstExpr&&) noexcept = default;
  // The old value is released like a destroyed one.
  AstExpr& operator=(const AstExpr& other);
  AstExpr& operator=(AstExpr&& other) noexcept;
  // Releases shared children without recursion (see `release_node`).
  ~AstExpr();

  Kind kind() const { return static_cast<Kind>(data.index()); }

  // The payload record of kind R (the record behind the handle for shared kinds, `Color` for
  // a colour), or null when the expression is of another kind.
  template <class R>
  const R* get_if() const {
    if constexpr (std::is_same_v<R, Color>) {
      const ColorPtr* p = std::get_if<ColorPtr>(&data);
      return p ? p->get() : nullptr;
    } else if constexpr (std::is_same_v<R, TrueExpr> || std::is_same_v<R, FalseExpr> ||
                         std::is_same_v<R, NullExpr> || std::is_same_v<R, ParentSelectorExpr> ||
                         std::is_same_v<R, NumberExpr>) {
      return std::get_if<R>(&data);
    } else {
      const auto* p = std::get_if<std::shared_ptr<const R>>(&data);
      return p ? p->get() : nullptr;
    }
  }
  // The payload of kind R; the expression must be of that kind.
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

  Data data;
};

}  // namespace tovin
