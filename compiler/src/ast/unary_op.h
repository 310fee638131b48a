#pragma once
// The prefix operators of expressions.
#include <cstdint>
#include <string_view>

namespace tovin {

// The prefix operators of expressions.
enum class UnaryOp : uint8_t { Plus, Neg, Div, Not };

// The variant name, the operator's debug text.
std::string_view unary_op_name(UnaryOp op);

}  // namespace tovin
