#pragma once
#include "error/result.h"
#include "evaluate/environment.h"
#include "source/source_span.h"

namespace tovin {

class SassValue;

// The namespace a "module" argument names, located at the argument list's `span`: none for
// null; "$module: <inspected> is not a string." for anything but a string.
Result<VarNamespace> meta_namespace_argument(const SassValue& module, SourceSpan span);

}  // namespace tovin
