// extend and replace: one-off extensions applied to a selector.
#include <utility>

#include "builtin/selector/selector_argument.h"
#include "builtin/selector/selector_functions.h"
#include "selector/extend/extension_store.h"
#include "value/argument_result.h"
#include "value/sass_value.h"

namespace tovin {
namespace {

// `selector` with its first parameter extended by the second's targets and the third's sources.
// No "&" is accepted: nothing here could resolve it before the result is written.
Result<SassValue> selector_extend_or_replace(ArgumentResult& arguments, std::string_view target_name,
                                             std::string_view source_name, ExtendMode mode) {
  TOVIN_TRY(arguments.max_args(3));
  SelectorList selector = TOVIN_TRY(take_selector_argument(arguments, 0, "selector", false));
  SelectorList targets = TOVIN_TRY(take_selector_argument(arguments, 1, target_name, false));
  SelectorList source = TOVIN_TRY(take_selector_argument(arguments, 2, source_name, false));
  SelectorList result =
      TOVIN_TRY(ExtensionStore::extend_or_replace(std::move(selector), source, targets, mode, arguments.span));
  return result.to_sass_list();
}

}  // namespace

Result<SassValue> selector_extend(ArgumentResult&& arguments, BuiltinContext&) {
  return selector_extend_or_replace(arguments, "extendee", "extender", ExtendMode::AllTargets);
}

Result<SassValue> selector_replace(ArgumentResult&& arguments, BuiltinContext&) {
  return selector_extend_or_replace(arguments, "original", "replacement", ExtendMode::Replace);
}

}  // namespace tovin
