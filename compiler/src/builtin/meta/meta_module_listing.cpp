// module-variables and module-functions list a module's members, which needs modules; until
// they exist both fail cleanly.
#include "builtin/meta/meta_functions.h"

#include "error/sass_error.h"
#include "evaluate/argument_result.h"

namespace tovin {

Result<SassValue> meta_module_variables(ArgumentResult arguments, Visitor&) {
  return SassError::from_text("meta.module-variables() is not supported yet.", arguments.span);
}

Result<SassValue> meta_module_functions(ArgumentResult arguments, Visitor&) {
  return SassError::from_text("meta.module-functions() is not supported yet.", arguments.span);
}

}  // namespace tovin
