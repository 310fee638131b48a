/*
 * Runs each binary operator in one table through the lookups for symbol, name and precedence and
 * through the symbol writer, which must agree with the symbol lookup.
 */
#include <gtest/gtest.h>

#include "value/binary_op.h"

namespace tovin::binary_op_test {
namespace {

TEST(BinaryOp, TextsAndPrecedences) {
  struct Case {
    BinaryOp op;
    std::string_view symbol, name;
    // Larger numbers bind tighter: Mul at 6 goes before Plus at 5, And at 2 before Or at 1.
    int precedence;
  } cases[] = {
      {BinaryOp::SingleEq, "=", "SingleEq", 0},
      {BinaryOp::Equal, "==", "Equal", 3},
      {BinaryOp::NotEqual, "!=", "NotEqual", 3},
      {BinaryOp::GreaterThan, ">", "GreaterThan", 4},
      {BinaryOp::GreaterThanEqual, ">=", "GreaterThanEqual", 4},
      {BinaryOp::LessThan, "<", "LessThan", 4},
      {BinaryOp::LessThanEqual, "<=", "LessThanEqual", 4},
      {BinaryOp::Plus, "+", "Plus", 5},
      {BinaryOp::Minus, "-", "Minus", 5},
      {BinaryOp::Mul, "*", "Mul", 6},
      {BinaryOp::Div, "/", "Div", 6},
      {BinaryOp::Rem, "%", "Rem", 6},
      {BinaryOp::And, "and", "And", 2},
      {BinaryOp::Or, "or", "Or", 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(binary_op_symbol(c.op), c.symbol);
    EXPECT_EQ(binary_op_name(c.op), c.name);
    EXPECT_EQ(binary_op_precedence(c.op), c.precedence) << c.name;
    // Fresh for each row, so the comparison sees this operator's text alone.
    std::string out;
    binary_op_write_symbol(c.op, out);
    EXPECT_EQ(out, c.symbol);
  }
  // Pins the number behind Or, equal to its zero-based row above; renumbering it would pass every
  // check in the loop.
  EXPECT_EQ(static_cast<int>(BinaryOp::Or), 13);
}

}  // namespace
}  // namespace tovin::binary_op_test
