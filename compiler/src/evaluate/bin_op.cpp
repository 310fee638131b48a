#include "evaluate/bin_op.h"

#include "error/sass_error.h"

namespace tovin {

// Placeholders until the operator tables are written: each operation fails cleanly.
namespace {
ErrorPtr bin_op_not_supported(SourceSpan span) {
  return SassError::from_message("Operators are not supported yet.", span);
}
}  // namespace

Result<SassValue> apply_binary_op(const SassValue&, BinaryOp, const SassValue&, bool, StyleMode, SourceSpan span) {
  return bin_op_not_supported(span);
}
Result<SassValue> apply_unary_op(UnaryOp, const SassValue&, StyleMode, SourceSpan span) {
  return bin_op_not_supported(span);
}
Result<SassValue> divide_values(const SassValue&, const SassValue&, StyleMode, SourceSpan span) {
  return bin_op_not_supported(span);
}
Result<NumberOrdering> compare_numbers(const SassValue&, const SassValue&, SourceSpan span, BinaryOp) {
  return bin_op_not_supported(span);
}
Result<SassValue> compare_values(const SassValue&, const SassValue&, SourceSpan span, BinaryOp) {
  return bin_op_not_supported(span);
}

}  // namespace tovin
