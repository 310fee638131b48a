/*
 * Walks selectors one list at a time: the current list's simple selectors go to the callback,
 * while argument lists found on the way wait on a stack.
 */
#include "selector/extend/each_simple.h"

#include <optional>
#include <unordered_set>
#include <vector>

#include "selector/list.h"
#include "selector/pseudo.h"

namespace tovin {

void for_each_simple_deep(std::span<const ComplexSelector> complexes, FunctionRef<void(const SimpleSelector&)> visit) {
  // Made only when a pseudo argument turns up.
  std::vector<const SelectorList*> pending;
  std::optional<std::unordered_set<const SelectorList*>> walked;
  while (true) {
    for (const ComplexSelector& complex : complexes) {
      for (const ComplexSelectorComponent& component : complex.components) {
        for (const SimpleSelector& simple : component.compound().components()) {
          visit(simple);
          if (const Pseudo* pseudo = simple.if_pseudo()) {
            const SelectorList* inner = pseudo->selector();
            // Marked when queued, not when popped, so a list met twice before its turn waits once.
            // Lists are told apart by address.
            if (inner && (walked ? *walked : walked.emplace()).insert(inner).second) pending.push_back(inner);
          }
        }
      }
    }
    if (pending.empty()) return;
    // The last list found is walked first: ":is(.a):not(.b)" visits both pseudos, then .b, then
    // .a.
    complexes = pending.back()->components;
    pending.pop_back();
  }
}

}  // namespace tovin
