// load-css loads a stylesheet as a module would be loaded; until modules exist it fails cleanly.
#include "builtin/meta/meta_functions.h"

#include "error/sass_error.h"
#include "evaluate/argument_result.h"

namespace tovin {

Status meta_load_css(ArgumentResult arguments, Visitor&) {
  return SassError::from_text("meta.load-css() is not supported yet.", arguments.span);
}

}  // namespace tovin
