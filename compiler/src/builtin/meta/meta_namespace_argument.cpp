#include "builtin/meta/meta_namespace_argument.h"

#include <utility>

#include "builtin/argument_assert.h"
#include "value/sass_value.h"

namespace tovin {

Result<VarNamespace> meta_namespace_argument(const SassValue& module, SourceSpan span) {
  if (module.is_null()) return VarNamespace();
  StringArgument name = TOVIN_TRY(assert_string_argument(module, "module", span));
  return VarNamespace(Located<Identifier>{Identifier::from_string(std::move(name.text)), span});
}

}  // namespace tovin
