#pragma once
// The parsed condition of @supports and of the supports() import modifier.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ast/expr.h"
#include "ast/interpolation.h"

namespace tovin {

// The kinds of a supports condition (their debug names drop the "Supports" prefix). Nested
// conditions are records of the same tree.
struct SupportsAnything {
  Interpolation contents;
};
struct SupportsDeclaration {
  AstExpr name;
  AstExpr value;
};
struct SupportsFunction {
  Interpolation name;
  Interpolation args;
};
struct SupportsInterpolation {
  AstExpr expr;
};
struct SupportsNegation {
  const AstSupportsCondition* condition = nullptr;
};
struct SupportsOperation {
  const AstSupportsCondition* left = nullptr;
  std::optional<std::string_view> operator_;  // "operator": "and" or "or"
  const AstSupportsCondition* right = nullptr;
};

// The parsed condition of @supports, of the supports() import modifier and of supports
// expressions.
class AstSupportsCondition {
 public:
  enum class Kind : uint8_t { Anything, Declaration, Function, Interpolation, Negation, Operation };

  AstSupportsCondition(SupportsAnything c) : kind_(Kind::Anything), anything_(c) {}
  AstSupportsCondition(SupportsDeclaration c) : kind_(Kind::Declaration), declaration_(c) {}
  AstSupportsCondition(SupportsFunction c) : kind_(Kind::Function), function_(c) {}
  AstSupportsCondition(SupportsInterpolation c) : kind_(Kind::Interpolation), interpolation_(c) {}
  AstSupportsCondition(SupportsNegation c) : kind_(Kind::Negation), negation_(c) {}
  AstSupportsCondition(SupportsOperation c) : kind_(Kind::Operation), operation_(c) {}

  Kind kind() const { return kind_; }
  // The condition as kind T, or null when it is of another kind.
  template <class T>
  const T* get_if() const;

  void write_debug(std::string& out) const;

 private:
  Kind kind_;
  union {
    SupportsAnything anything_;
    SupportsDeclaration declaration_;
    SupportsFunction function_;
    SupportsInterpolation interpolation_;
    SupportsNegation negation_;
    SupportsOperation operation_;
  };
};

template <class T>
const T* AstSupportsCondition::get_if() const {
  if constexpr (std::is_same_v<T, SupportsAnything>) {
    return kind_ == Kind::Anything ? &anything_ : nullptr;
  } else if constexpr (std::is_same_v<T, SupportsDeclaration>) {
    return kind_ == Kind::Declaration ? &declaration_ : nullptr;
  } else if constexpr (std::is_same_v<T, SupportsFunction>) {
    return kind_ == Kind::Function ? &function_ : nullptr;
  } else if constexpr (std::is_same_v<T, SupportsInterpolation>) {
    return kind_ == Kind::Interpolation ? &interpolation_ : nullptr;
  } else if constexpr (std::is_same_v<T, SupportsNegation>) {
    return kind_ == Kind::Negation ? &negation_ : nullptr;
  } else {
    static_assert(std::is_same_v<T, SupportsOperation>, "not a kind of supports condition");
    return kind_ == Kind::Operation ? &operation_ : nullptr;
  }
}

}  // namespace tovin
