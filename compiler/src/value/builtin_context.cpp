#include "value/builtin_context.h"

#include "source/source_span.h"

namespace tovin {

Result<NestingLevel> BuiltinContext::nest(SourceSpan span) {
  Status entered = enter_nesting(span);
  if (!entered.ok()) return std::move(entered).take_error();
  return NestingLevel(this);
}

}  // namespace tovin
