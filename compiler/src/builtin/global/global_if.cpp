#include "builtin/global/global_if.h"

#include "value/argument_result.h"

namespace tovin {

Result<SassValue> global_if(ArgumentResult&& args, BuiltinContext&) {
  TOVIN_TRY(args.max_args(3));
  SassValue condition = TOVIN_TRY(args.get_err(0, "condition")).value;
  bool truthy = condition.kind() != SassValue::Kind::False && !condition.is_null();
  // Only the chosen branch needs to be there.
  if (truthy) return TOVIN_TRY(args.get_err(1, "if-true")).value;
  return TOVIN_TRY(args.get_err(2, "if-false")).value;
}

}  // namespace tovin
