// The exists functions: whether a variable, function, mixin or content block is bound where
// the call runs. Without a module, only the scopes (and, for functions, the global built-ins)
// are asked, never a module that made its members global.
#include <string>
#include <utility>

#include "builtin/argument_assert.h"
#include "builtin/global_function_table.h"
#include "builtin/meta/meta_functions.h"
#include "builtin/meta/meta_namespace_argument.h"
#include "error/sass_error.h"
#include "evaluate/argument_result.h"
#include "evaluate/visitor.h"

namespace tovin {

namespace {

// A name and an optional module namespace, as the exists functions take them.
struct MetaMemberQuery {
  Identifier name;
  VarNamespace ns;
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

// Whether the module bound to `ns` has the mixin. The mixin lookup reports an unknown
// namespace and an absent mixin alike; the function lookup, which fails only for the
// namespace, tells them apart.
Result<bool> meta_module_has_mixin(const Environment& environment, const MetaMemberQuery& query, SourceSpan span) {
  if (environment.get_mixin(query.ns, query.name, span).ok()) return true;
  TOVIN_TRY(environment.get_fn(query.name, query.ns));
  return false;
}

}  // namespace

Result<SassValue> meta_global_variable_exists(ArgumentResult&& arguments, Visitor& visitor) {
  MetaMemberQuery query = TOVIN_TRY(meta_existence_query(arguments));
  if (!query.ns) return SassValue::boolean(visitor.environment()->scopes().global_has_var(query.name));
  return SassValue::boolean(TOVIN_TRY(visitor.environment()->var_exists(query.ns, query.name)));
}

Result<SassValue> meta_variable_exists(ArgumentResult&& arguments, Visitor& visitor) {
  TOVIN_TRY(arguments.max_args(1));
  const Identifier name = TOVIN_TRY(meta_existence_name(arguments));
  return SassValue::boolean(TOVIN_TRY(visitor.environment()->var_exists(VarNamespace(), name)));
}

Result<SassValue> meta_function_exists(ArgumentResult&& arguments, Visitor& visitor) {
  MetaMemberQuery query = TOVIN_TRY(meta_existence_query(arguments));
  if (!query.ns) {
    return SassValue::boolean(visitor.environment()->scopes().find_fn(query.name) != nullptr ||
                              GlobalFunctionTable::get().find(query.name) != nullptr);
  }
  return SassValue::boolean(TOVIN_TRY(visitor.environment()->get_fn(query.name, query.ns)).has_value());
}

Result<SassValue> meta_mixin_exists(ArgumentResult&& arguments, Visitor& visitor) {
  MetaMemberQuery query = TOVIN_TRY(meta_existence_query(arguments));
  if (!query.ns) return SassValue::boolean(visitor.environment()->scopes().find_mixin(query.name) != nullptr);
  return SassValue::boolean(TOVIN_TRY(meta_module_has_mixin(*visitor.environment(), query, arguments.span)));
}

Result<SassValue> meta_content_exists(ArgumentResult&& arguments, Visitor& visitor) {
  TOVIN_TRY(arguments.max_args(0));
  if (!visitor.context().has(ContextFlags::MIXIN_BODY)) {
    return SassError::from_text("content-exists() may only be called within a mixin.", arguments.span);
  }
  return SassValue::boolean(static_cast<bool>(visitor.environment()->content));
}

}  // namespace tovin
