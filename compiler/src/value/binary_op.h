#pragma once
// The binary operators of Sass expressions, their precedence and their texts.
#include <cstdint>
#include <string>
#include <string_view>

namespace tovin {

// The binary operators of Sass expressions, in their fixed order.
enum class BinaryOp : uint8_t {
  SingleEq,
  Equal,
  NotEqual,
  GreaterThan,
  GreaterThanEqual,
  LessThan,
  LessThanEqual,
  Plus,
  Minus,
  Mul,
  Div,
  Rem,
  And,
  Or,
};

// Higher binds tighter: "=" 0, or 1, and 2, ==/!= 3, comparisons 4, +/- 5, * / % 6.
int binary_op_precedence(BinaryOp op);
// The operator as written: "=", "==", ..., "and", "or".
std::string_view binary_op_symbol(BinaryOp op);
inline void binary_op_write_symbol(BinaryOp op, std::string& out) { out += binary_op_symbol(op); }
// The variant name ("SingleEq", "Plus", ...).
std::string_view binary_op_name(BinaryOp op);
inline void binary_op_write_debug(BinaryOp op, std::string& out) { out += binary_op_name(op); }

}  // namespace tovin
