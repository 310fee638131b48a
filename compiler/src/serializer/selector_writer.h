#pragma once
// The CSS text of selector lists as style rules write them.
#include <string>

#include "error/result.h"
#include "source/source_span.h"
#include "options/compile_options.h"
#include "selector/forward.h"

namespace tovin {

// The list's CSS text in the output style of `options`, as style rules write it. A parent
// selector left in the list fails at the list's span.
Result<std::string> serialize_selector_list(const SelectorList& list, const CompileOptions& options,
                                            SourceSpan span);

}  // namespace tovin
