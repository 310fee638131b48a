/*
 * Reports a nearly spent native stack as an ordinary error result, which a recursing built-in can
 * return.
 */
#include "value/builtin_context.h"

#include "error/sass_error.h"
#include "source/source_span.h"
#include "utils/stack_limit.h"

namespace tovin {

Status BuiltinContext::check_nesting(SourceSpan span) {
  if (StackLimit::reached()) return SassError::from_text("Nesting too deep.", span);
  return ok_status();
}

}  // namespace tovin
