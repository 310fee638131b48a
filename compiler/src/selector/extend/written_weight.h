#pragma once
// The size of a selector list as it is written, selector pseudo arguments counted where they occur.
#include <cstdint>
#include <span>

#include "selector/forward.h"

namespace tovin {

// The number of simple selectors `list` is written with: the argument list of a selector pseudo
// counts at every place the pseudo occurs. Extending shares argument lists between the copies
// of a pseudo, so a list that is small in memory can be written with billions of selectors; the
// count is made over the shared lists once each (in time linear in what is held, not in what is
// written) and stops growing at `cap`. That once-each count is a memo that bounds work (the
// written size can be exponential in what is held), not a shortcut: it stays on in every build.
uint64_t written_weight(const SelectorList& list, uint64_t cap);
// The same for the components of a complex selector.
uint64_t written_weight(std::span<const ComplexSelectorComponent> components, uint64_t cap);

}  // namespace tovin
