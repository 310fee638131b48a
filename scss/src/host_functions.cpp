#include "host_functions.h"

#include <string>

#include "builtin/builtin.h"
#include "error/sass_error.h"
#include "evaluate/argument_result.h"
#include "options/compile_options.h"
#include "value/sass_value.h"

namespace corvane {

void register_host_functions(tovin::CompileOptions& options) {
  for (std::string_view name : kHostFunctionNames) {
    tovin::BuiltinFn body = [name](tovin::ArgumentResult, tovin::Visitor&) -> tovin::Result<tovin::SassValue> {
      // No span of its own: the caller's span is the evaluator's to attach.
      return tovin::SassError::from_message(std::string(name) + " is not implemented yet", tovin::SourceSpan());
    };
    options.set_custom_function(name, tovin::Builtin::make(std::move(body)));
  }
}

}  // namespace corvane
