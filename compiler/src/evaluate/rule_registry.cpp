#include "evaluate/rule_registry.h"

namespace tovin {

void RuleRegistry::register_waiting() {
  store_.add_unextended_selectors(waiting_);
  waiting_.clear();
  waiting_.shrink_to_fit();
}

}  // namespace tovin
