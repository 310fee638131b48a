#pragma once
// Whether one list of ancestors covers another.
#include <vector>

#include "selector/complex.h"

namespace tovin {

// Whether the ancestors parents1 cover the ancestors parents2 of one and the same element: the
// two lists, each followed by a shared stand-in compound, are compared as complex selectors.
// Lists that begin with a combinator cover nothing and are covered by nothing.
bool is_parent_superselector(std::vector<ComplexSelectorComponent> parents1,
                             std::vector<ComplexSelectorComponent> parents2);

}  // namespace tovin
