#pragma once
// Which selector lists surely write without an error, known in time linear in their blocks.
#include <cstdint>
#include <unordered_map>

#include "selector/forward.h"

namespace tovin {

// Serves the writer's shortcut for a style rule without children: such a rule writes nothing,
// and writing its selectors only to take them back costs the length of every selector, which
// for rules nested n deep is n squared. The rule may be left unwritten only when writing its
// selectors could not fail: no compound holds a parent selector or a pseudo with a selector (the
// only simple selectors whose writing can fail).
//
// Nested rules' selectors share one block of components (each a longer prefix of it), so the
// answer is kept per block as the length of its prefix known to be free of such selectors: each
// component is looked at once however many selectors share it. The blocks stay alive and
// unchanged while one tree is written; one memo serves one writer.
class FailureFreeSelectors {
 public:
  bool surely_write(const SelectorList& list);

  // Components looked at so far: the work the memo saves is tested by it.
  uint64_t components_read() const { return read_; }

 private:
  // The prefix of the block at the key known free of selectors whose writing may fail.
  std::unordered_map<const ComplexSelectorComponent*, uint32_t> free_prefix_;
  uint64_t read_ = 0;
};

}  // namespace tovin
