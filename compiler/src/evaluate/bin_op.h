#pragma once
// The meaning of the binary and unary operators on evaluated values. The visitor evaluates the
// operands (and stops early for `and`/`or`); everything after that lives here, and sass:math
// reuses the division and the comparisons.
#include <cstdint>

#include "ast/unary_op.h"
#include "error/result.h"
#include "options/style_mode.h"
#include "source/source_span.h"
#include "value/binary_op.h"
#include "value/sass_value.h"

namespace tovin {

enum class NumberOrdering : uint8_t { Less, Equal, Greater, Unordered };

// Every operator but `and` and `or`, on two evaluated operands; allows_slash is the
// expression's flag, span the operation's.
Result<SassValue> apply_binary_op(const SassValue& lhs, BinaryOp op, const SassValue& rhs, bool allows_slash,
                                  StyleMode style, SourceSpan span);
// A prefix operator on its evaluated operand.
Result<SassValue> apply_unary_op(UnaryOp op, const SassValue& operand, StyleMode style, SourceSpan span);

// The tables of the arithmetic operators, by operator.
Result<SassValue> add_values(const SassValue& lhs, const SassValue& rhs, StyleMode style, SourceSpan span);
Result<SassValue> subtract_values(const SassValue& lhs, const SassValue& rhs, StyleMode style, SourceSpan span);
Result<SassValue> multiply_values(const SassValue& lhs, const SassValue& rhs, SourceSpan span);
Result<SassValue> modulo_values(const SassValue& lhs, const SassValue& rhs, SourceSpan span);
// The "/" rules without the slash pair.
Result<SassValue> divide_values(const SassValue& lhs, const SassValue& rhs, StyleMode style, SourceSpan span);
// Orders two numbers; op is used only in the error text.
Result<NumberOrdering> compare_numbers(const SassValue& lhs, const SassValue& rhs, SourceSpan span, BinaryOp op);
// True or False for one of >, >=, <, <=.
Result<SassValue> compare_values(const SassValue& lhs, const SassValue& rhs, SourceSpan span, BinaryOp op);

}  // namespace tovin
