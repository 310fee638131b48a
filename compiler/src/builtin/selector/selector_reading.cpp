// parse and simple-selectors: a selector argument read back as a value.
#include <string>
#include <utility>
#include <vector>

#include "builtin/selector/selector_argument.h"
#include "builtin/selector/selector_functions.h"
#include "error/sass_error.h"
#include "value/argument_result.h"
#include "value/sass_value.h"

namespace tovin {

// Every reason the argument is no selector gets the same message.
Result<SassValue> selector_parse(ArgumentResult&& arguments, BuiltinContext&) {
  TOVIN_TRY(arguments.max_args(1));
  SpannedValue arg = TOVIN_TRY(arguments.get_err(0, "selector"));
  Result<SelectorList> parsed = parse_selector_argument(arg.value, "selector", false, arguments.span);
  if (!parsed) return SassError::from_text("$selector: expected selector.", arguments.span);
  return parsed.value().to_sass_list();
}

// The simple selectors of the first compound of a single complex selector; the rest of the
// complex selector is ignored.
Result<SassValue> selector_simple_selectors(ArgumentResult&& arguments, BuiltinContext&) {
  TOVIN_TRY(arguments.max_args(1));
  SelectorList list = TOVIN_TRY(take_selector_argument(arguments, 0, "selector", false));
  if (list.components.size() != 1 || list.components[0].components.empty() ||
      !list.components[0].components[0].is_compound()) {
    return SassError::from_text("$selector: expected selector.", arguments.span);
  }
  const CompoundSelector& compound = list.components[0].components[0].compound();
  std::vector<SassValue> simples;
  simples.reserve(compound.size());
  for (const SimpleSelector& simple : compound.components()) {
    simples.push_back(SassValue::unquoted(TOVIN_TRY(simple.to_text(arguments.span))));
  }
  return SassValue::list(std::move(simples), ListSeparator::Comma, Brackets::None);
}

}  // namespace tovin
