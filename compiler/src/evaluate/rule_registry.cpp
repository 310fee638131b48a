#include "evaluate/rule_registry.h"

namespace tovin {

void RuleRegistry::register_waiting() {
  for (const ExtendedSelector& handle : waiting_) store_.add_unextended_selector(handle);
  waiting_.clear();
  waiting_.shrink_to_fit();
}

}  // namespace tovin
