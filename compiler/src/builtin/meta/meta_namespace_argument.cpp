/*
 * Turns a `$module` value into an optional namespace: null gives an empty optional, a string gives
 * an interned identifier, and any other value fails the string assertion.
 */
#include "builtin/meta/meta_namespace_argument.h"

#include <utility>

#include "builtin/argument_assert.h"
#include "value/sass_value.h"

namespace tovin {

Result<std::optional<Identifier>> meta_namespace_argument(const SassValue& module, SourceSpan span) {
  if (module.is_null()) return std::optional<Identifier>();
  StringArgument name = TOVIN_TRY(assert_string_argument(module, "module", span));
  return std::optional<Identifier>(Identifier::from_string(std::move(name.text)));
}

}  // namespace tovin
