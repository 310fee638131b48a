// is-superselector and unify: how two selectors relate.
#include <utility>
#include <vector>

#include "builtin/selector/selector_argument.h"
#include "builtin/selector/selector_functions.h"
#include "error/sass_error.h"
#include "value/argument_result.h"
#include "value/sass_value.h"

namespace tovin {

// Answers whether one selector covers everything another matches, and builds the selector for what
// two selectors both match. Each function checks the argument count, then takes its arguments left
// to right, so an error in the first is returned before the second is read. SelectorList does the
// comparing; the code here sets the argument rules and turns the outcome into a Sass value.
Result<SassValue> selector_is_superselector(ArgumentResult&& arguments, BuiltinContext&) {
  TOVIN_TRY(arguments.max_args(2));
  SelectorList super = TOVIN_TRY(take_selector_argument(arguments, 0, "super", false));
  SelectorList sub = TOVIN_TRY(take_selector_argument(arguments, 1, "sub", false));
  return SassValue::boolean(super.is_superselector(sub));
}

// "&" is parsed so that it gets its own message under the parameter's name.
Result<SassValue> selector_unify(ArgumentResult&& arguments, BuiltinContext&) {
  TOVIN_TRY(arguments.max_args(2));
  SelectorList first = TOVIN_TRY(take_selector_argument(arguments, 0, "selector1", true));
  if (first.contains_parent_selector()) {
    return SassError::from_text("$selector1: Parent selectors aren't allowed here.", arguments.span);
  }
  SelectorList second = TOVIN_TRY(take_selector_argument(arguments, 1, "selector2", true));
  if (second.contains_parent_selector()) {
    return SassError::from_text("$selector2: Parent selectors aren't allowed here.", arguments.span);
  }
  std::vector<ComplexSelector> unified = SelectorList::unify(first, second);
  // Selectors that no element can match together, such as a and h1, give null rather than an empty
  // list.
  if (unified.empty()) return SassValue::null();
  return SelectorList{std::move(unified), arguments.span}.to_sass_list();
}

}  // namespace tovin
