#pragma once
// Unifying and weaving complex selectors, the steps that build extended selectors.
#include <optional>
#include <vector>

#include "selector/complex.h"

namespace tovin {

class ExtendBudget;

// The components of a complex selector taken alone: intermediate results of unification and
// weaving carry no ids.
using ComponentList = std::vector<ComplexSelectorComponent>;

// The selectors that match what every one of `complexes` (at least one) matches: their final
// compounds unified, their ancestors woven. None when the final compounds do not unify or a
// list is empty or ends in a combinator. A single list comes back unchanged. With a `budget`,
// every selector made on the way is charged to it; once it is spent the results are partial.
std::optional<std::vector<ComponentList>> unify_complex(std::vector<ComponentList> complexes,
                                                        ExtendBudget* budget = nullptr);

// Every selector that keeps the order of each input list (at least one), reading each later
// list as a descendant of the ones before, with their ancestors merged where they can be. The
// number of results grows with the product of the ways each pair of parent sequences merges;
// `budget` as for unify_complex.
std::vector<ComponentList> weave(std::vector<ComponentList> complexes, ExtendBudget* budget = nullptr);

}  // namespace tovin
