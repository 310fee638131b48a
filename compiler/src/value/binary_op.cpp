/*
 * Answers precedence, symbol and variant name for a binary operator from one constant table, with
 * the enum value as the row index.
 */
#include "value/binary_op.h"

#include <array>

namespace tovin {
namespace {

struct OpInfo {
  std::string_view symbol;
  std::string_view name;
  int precedence;
};

// Rows must keep the enumerators' order, since info() indexes without checking: BinaryOp::Plus has
// the value 7, so row 7 has to be "+".
constexpr std::array<OpInfo, 14> kOps = {{
    {"=", "SingleEq", 0},
    {"==", "Equal", 3},
    {"!=", "NotEqual", 3},
    {">", "GreaterThan", 4},
    {">=", "GreaterThanEqual", 4},
    {"<", "LessThan", 4},
    {"<=", "LessThanEqual", 4},
    {"+", "Plus", 5},
    {"-", "Minus", 5},
    {"*", "Mul", 6},
    {"/", "Div", 6},
    {"%", "Rem", 6},
    {"and", "And", 2},
    {"or", "Or", 1},
}};

const OpInfo& info(BinaryOp op) { return kOps[static_cast<size_t>(op)]; }

}  // namespace

int binary_op_precedence(BinaryOp op) { return info(op).precedence; }
std::string_view binary_op_symbol(BinaryOp op) { return info(op).symbol; }
std::string_view binary_op_name(BinaryOp op) { return info(op).name; }

}  // namespace tovin
