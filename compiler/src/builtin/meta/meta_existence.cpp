// The exists functions: whether a variable, function, mixin or content block is bound where
// the call runs. Without a module, only the scopes (and, for functions, the global built-ins)
// are asked, never a module that made its members global.
#include <optional>
#include <string>
#include <utility>

#include "builtin/argument_assert.h"
#include "builtin/global_function_table.h"
#include "builtin/meta/meta_functions.h"
#include "builtin/meta/meta_namespace_argument.h"
#include "error/sass_error.h"
#include "value/argument_result.h"
#include "value/builtin_context.h"

namespace tovin {

namespace {

// A name and an optional module namespace, as the exists functions take them.
struct MetaMemberQuery {
  Identifier name;
  std::optional<Identifier> ns;

  const Identifier* module() const { return meta_namespace_pointer(ns); }
};

Result<Identifier> meta_existence_name(ArgumentResult& arguments) {
  SpannedValue name = TOVIN_TRY(arguments.get_err(0, "name"));
  StringArgument text = TOVIN_TRY(assert_string_argument(name.value, "name", arguments.span));
  return Identifier::from_string(std::move(text.text));
}

Result<MetaMemberQuery> meta_existence_query(ArgumentResult& arguments) {
  TOVIN_TRY(arguments.max_args(2));
  MetaMemberQuery query;
  query.name = TOVIN_TRY(meta_existence_name(arguments));
  const SassValue module = arguments.default_arg(1, "module", SassValue::null());
  query.ns = TOVIN_TRY(meta_namespace_argument(module, arguments.span));
  return query;
}

}  // namespace

Result<SassValue> meta_global_variable_exists(ArgumentResult&& arguments, BuiltinContext& context) {
  MetaMemberQuery query = TOVIN_TRY(meta_existence_query(arguments));
  if (!query.ns) return SassValue::boolean(context.global_variable_exists(query.name));
  return SassValue::boolean(TOVIN_TRY(context.variable_exists(query.name, query.module(), arguments.span)));
}

Result<SassValue> meta_variable_exists(ArgumentResult&& arguments, BuiltinContext& context) {
  TOVIN_TRY(arguments.max_args(1));
  const Identifier name = TOVIN_TRY(meta_existence_name(arguments));
  return SassValue::boolean(TOVIN_TRY(context.variable_exists(name, nullptr, arguments.span)));
}

Result<SassValue> meta_function_exists(ArgumentResult&& arguments, BuiltinContext& context) {
  MetaMemberQuery query = TOVIN_TRY(meta_existence_query(arguments));
  if (!query.ns) {
    return SassValue::boolean(TOVIN_TRY(context.function_exists(query.name, nullptr, arguments.span)) ||
                              GlobalFunctionTable::get().find(query.name) != nullptr);
  }
  return SassValue::boolean(TOVIN_TRY(context.function_exists(query.name, query.module(), arguments.span)));
}

Result<SassValue> meta_mixin_exists(ArgumentResult&& arguments, BuiltinContext& context) {
  MetaMemberQuery query = TOVIN_TRY(meta_existence_query(arguments));
  return SassValue::boolean(TOVIN_TRY(context.mixin_exists(query.name, query.module(), arguments.span)));
}

Result<SassValue> meta_content_exists(ArgumentResult&& arguments, BuiltinContext& context) {
  TOVIN_TRY(arguments.max_args(0));
  return SassValue::boolean(TOVIN_TRY(context.content_exists(arguments.span)));
}

}  // namespace tovin
