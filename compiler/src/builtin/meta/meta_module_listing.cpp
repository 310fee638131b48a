// module-variables and module-functions: the public members of a loaded module as a map.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "builtin/argument_assert.h"
#include "builtin/meta/meta_functions.h"
#include "error/sass_error.h"
#include "evaluate/argument_result.h"
#include "evaluate/environment.h"
#include "evaluate/visitor.h"
#include "evaluate/module/module.h"
#include "value/function.h"
#include "value/sass_map.h"

namespace tovin {

namespace {

Result<Rc<Module>> meta_listed_module(ArgumentResult& arguments, Visitor& visitor) {
  TOVIN_TRY(arguments.max_args(1));
  SpannedValue module = TOVIN_TRY(arguments.get_err(0, "module"));
  StringArgument name = TOVIN_TRY(assert_string_argument(module.value, "module", arguments.span));
  return visitor.environment()->module_for(
      Located<Identifier>{Identifier::from_string(std::move(name.text)), arguments.span});
}

// Keys are the names without "$", quoted; private members are left out. Ordered by name:
// the views walk names in the process-wide interning order, which earlier compilations decide.
template <class V, class ToValue>
SassValue meta_member_map(const MapViewPtr<V>& view, SourceSpan span, ToValue&& to_value) {
  std::vector<std::pair<Identifier, V>> entries = view->iter();
  std::sort(entries.begin(), entries.end(),
            [](const std::pair<Identifier, V>& a, const std::pair<Identifier, V>& b) {
              return a.first.as_str() < b.first.as_str();
            });
  SassMap members;
  for (auto& [name, member] : entries) {
    if (name.as_str().starts_with('-')) continue;
    members.insert(SassValue::string(std::string(name.as_str()), QuoteKind::Quoted), span, to_value(member));
  }
  return SassValue::map(std::move(members));
}

}  // namespace

Result<SassValue> meta_module_variables(ArgumentResult&& arguments, Visitor& visitor) {
  Rc<Module> module = TOVIN_TRY(meta_listed_module(arguments, visitor));
  return meta_member_map(module->scope().variables, arguments.span, [](SassValue& value) { return value; });
}

Result<SassValue> meta_module_functions(ArgumentResult&& arguments, Visitor& visitor) {
  Rc<Module> module = TOVIN_TRY(meta_listed_module(arguments, visitor));
  return meta_member_map(module->scope().functions, arguments.span, [](const Rc<const SassFunction>& fn) {
    return SassValue::function(Rc<const SassFunction>::make(*fn));
  });
}

}  // namespace tovin
