#pragma once
// An optional expression that is as small as an expression.
#include <cassert>
#include <optional>
#include <string>
#include <type_traits>

#include "ast/expr.h"
#include "ast/located.h"

namespace tovin {

// An optional expression, or expression with its span, as small as the expression itself:
// absence is a kind no expression has. Reads like std::optional and converts from it.
template <class T>
class OptionalExpr {
  static_assert(std::is_same_v<T, AstExpr> || std::is_same_v<T, Located<AstExpr>>);

 public:
  OptionalExpr() : value_(absent()) {}
  OptionalExpr(std::nullopt_t) : OptionalExpr() {}
  OptionalExpr(const T& value) : value_(value) {}
  OptionalExpr(const std::optional<T>& value) : value_(value ? *value : absent()) {}

  bool has_value() const { return !expr().is_absent(); }
  explicit operator bool() const { return has_value(); }
  const T& operator*() const {
    assert(has_value());
    return value_;
  }
  const T* operator->() const { return &**this; }

  // "None", or "Some(..)" around the value's debug text.
  void write_debug(std::string& out) const {
    if (!has_value()) {
      out += "None";
      return;
    }
    out += "Some(";
    value_.write_debug(out);
    out += ')';
  }

 private:
  static T absent() {
    if constexpr (std::is_same_v<T, AstExpr>) {
      return AstExpr::absent();
    } else {
      return Located<AstExpr>{AstExpr::absent(), {}};
    }
  }
  const AstExpr& expr() const {
    if constexpr (std::is_same_v<T, AstExpr>) {
      return value_;
    } else {
      return value_.node;
    }
  }

  T value_;
};

}  // namespace tovin
