#include "evaluate/scope_map.h"

namespace tovin {

ScopeMapBase::~ScopeMapBase() {
  if (registry_) registry_->remove(*this);
}

ScopeMapRegistry::~ScopeMapRegistry() {
  while (head_) remove(*head_);
}

void ScopeMapRegistry::add(ScopeMapBase& map) {
  map.registry_ = this;
  map.prev_ = nullptr;
  map.next_ = head_;
  if (head_) head_->prev_ = &map;
  head_ = &map;
}

void ScopeMapRegistry::remove(ScopeMapBase& map) {
  if (map.prev_) {
    map.prev_->next_ = map.next_;
  } else {
    head_ = map.next_;
  }
  if (map.next_) map.next_->prev_ = map.prev_;
  map.registry_ = nullptr;
  map.prev_ = map.next_ = nullptr;
}

void ScopeMapRegistry::release_all() {
  // One map at a time from the head: emptying a map may free others, which unlink themselves,
  // so no position in the list is held across the release.
  while (head_) {
    Rc<ScopeMapBase> keep = Rc<ScopeMapBase>::share(head_);
    remove(*head_);
    keep->release_contents();
  }
}

}  // namespace tovin
