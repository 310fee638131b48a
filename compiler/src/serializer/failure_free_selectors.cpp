/*
 * Scans the components of each complex selector in turn and stops at the first compound whose
 * writing could fail. The length already checked is stored per block, so a later selector sharing
 * the block resumes from there.
 */
#include "serializer/failure_free_selectors.h"

#include "selector/complex.h"
#include "selector/list.h"
#include "selector/pseudo.h"
#include "selector/simple.h"

namespace tovin {

namespace {

bool compound_writes_without_failure(const CompoundSelector& compound) {
  for (const SimpleSelector& simple : compound.components()) {
    switch (simple.kind()) {
      case SimpleSelector::Kind::Pseudo:
        // One without a selector fails only past the nesting bound of selectors in selectors.
        if (simple.as_pseudo().has_selector()) return false;
        break;
      case SimpleSelector::Kind::Parent:
        return false;
      default:
        break;
    }
  }
  return true;
}

}  // namespace

bool FailureFreeSelectors::surely_write(const SelectorList& list) {
  for (const ComplexSelector& complex : list.components) {
    const ComplexSelectorComponent* block = complex.components.data();
    const size_t size = complex.components.size();
    // An empty selector has nothing to fail and no block to use as a key.
    if (size == 0) continue;
    // A new block starts at 0. With 3 known and a size of 5, only components 3 and 4 are read.
    uint32_t& known = free_prefix_[block];
    for (size_t i = known; i < size; ++i) {
      ++read_;
      const ComplexSelectorComponent& component = block[i];
      if (component.is_compound() && !compound_writes_without_failure(component.compound())) return false;
      // Advanced only past a component that passed, so a failing one is read again and fails every
      // later query that reaches it.
      known = static_cast<uint32_t>(i + 1);
    }
  }
  return true;
}

}  // namespace tovin
