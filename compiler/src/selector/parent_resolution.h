#pragma once
// Parent-selector resolution without its shortcuts, for tests.
#include "error/result.h"
#include "selector/list.h"

namespace tovin {

// `SelectorList::resolve_parent_selectors` without its shortcuts for the usual lists (one
// complex selector, one compound holding "&"): every list takes the general steps. For tests
// that hold the shortcuts to the general result.
Result<SelectorList> resolve_parent_selectors_in_general(SelectorList list, const SelectorList* parent,
                                                         bool implicit_parent);

}  // namespace tovin
