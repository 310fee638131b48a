// module-variables and module-functions: the public members of a loaded module as a map.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "builtin/argument_assert.h"
#include "builtin/meta/meta_functions.h"
#include "error/sass_error.h"
#include "value/argument_result.h"
#include "value/builtin_context.h"
#include "value/function.h"
#include "value/sass_map.h"

namespace tovin {

namespace {

// The namespace that the one argument names.
Result<Identifier> meta_listed_module(ArgumentResult& arguments) {
  TOVIN_TRY(arguments.max_args(1));
  SpannedValue module = TOVIN_TRY(arguments.get_err(0, "module"));
  StringArgument name = TOVIN_TRY(assert_string_argument(module.value, "module", arguments.span));
  return Identifier::from_string(std::move(name.text));
}

// Keys are the names without "$", quoted; private members are left out. Ordered by name:
// modules list names in the process-wide interning order, which earlier compilations decide.
template <class V, class ToValue>
SassValue meta_member_map(std::vector<std::pair<Identifier, V>> entries, SourceSpan span, ToValue&& to_value) {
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

Result<SassValue> meta_module_variables(ArgumentResult&& arguments, BuiltinContext& context) {
  const Identifier module = TOVIN_TRY(meta_listed_module(arguments));
  std::vector<std::pair<Identifier, SassValue>> entries;
  TOVIN_TRY(context.each_module_variable(module, arguments.span, [&](Identifier name, const SassValue& value) {
    entries.emplace_back(name, value);
  }));
  return meta_member_map(std::move(entries), arguments.span, [](SassValue& value) { return value; });
}

Result<SassValue> meta_module_functions(ArgumentResult&& arguments, BuiltinContext& context) {
  const Identifier module = TOVIN_TRY(meta_listed_module(arguments));
  std::vector<std::pair<Identifier, Rc<const SassFunction>>> entries;
  TOVIN_TRY(context.each_module_function(module, arguments.span,
                                         [&](Identifier name, const Rc<const SassFunction>& function) {
                                           entries.emplace_back(name, function);
                                         }));
  return meta_member_map(std::move(entries), arguments.span, [](const Rc<const SassFunction>& fn) {
    return SassValue::function(Rc<const SassFunction>::make(*fn));
  });
}

}  // namespace tovin
