#pragma once
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "ast/expr.h"
#include "ast/interpolation.h"

namespace tovin {

struct AstSupportsCondition;

// The kinds of a supports condition (their debug names drop the "Supports" prefix).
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
  std::shared_ptr<const AstSupportsCondition> condition;
};
struct SupportsOperation {
  std::shared_ptr<const AstSupportsCondition> left;
  std::optional<std::string> operator_;  // "operator"
  std::shared_ptr<const AstSupportsCondition> right;
};

// The parsed condition of @supports, of the supports() import modifier and of supports
// expressions.
struct AstSupportsCondition {
  enum class Kind : uint8_t { Anything, Declaration, Function, Interpolation, Negation, Operation };

  AstSupportsCondition(SupportsAnything c) : value(std::move(c)) {}
  AstSupportsCondition(SupportsDeclaration c) : value(std::move(c)) {}
  AstSupportsCondition(SupportsFunction c) : value(std::move(c)) {}
  AstSupportsCondition(SupportsInterpolation c) : value(std::move(c)) {}
  AstSupportsCondition(SupportsNegation c) : value(std::move(c)) {}
  AstSupportsCondition(SupportsOperation c) : value(std::move(c)) {}

  AstSupportsCondition(const AstSupportsCondition&) = default;
  AstSupportsCondition(AstSupportsCondition&&) noexcept = default;
  AstSupportsCondition& operator=(const AstSupportsCondition& other);
  AstSupportsCondition& operator=(AstSupportsCondition&& other) noexcept;
  // Releases nested conditions without recursion (see `release_node`).
  ~AstSupportsCondition();

  Kind kind() const { return static_cast<Kind>(value.index()); }
  template <class T>
  const T* get_if() const {
    return std::get_if<T>(&value);
  }

  void write_debug(std::string& out) const;

  std::variant<SupportsAnything, SupportsDeclaration, SupportsFunction, SupportsInterpolation,
               SupportsNegation, SupportsOperation>
      value;
};

}  // namespace tovin
