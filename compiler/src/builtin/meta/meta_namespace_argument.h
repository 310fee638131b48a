#pragma once
// The module namespace that a meta function's $module argument names.
#include <optional>

#include "error/result.h"
#include "interner/interner.h"
#include "source/source_span.h"

namespace tovin {

class SassValue;

// The namespace a "module" argument names, for the lookups of the built-in context: none for
// null; "$module: <inspected> is not a string." (at `span`) for anything but a string.
Result<std::optional<Identifier>> meta_namespace_argument(const SassValue& module, SourceSpan span);

// The namespace as the context's lookups take it: null for none.
inline const Identifier* meta_namespace_pointer(const std::optional<Identifier>& ns) {
  return ns ? &*ns : nullptr;
}

}  // namespace tovin
