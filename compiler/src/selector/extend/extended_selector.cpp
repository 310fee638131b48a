#include "selector/extend/extended_selector.h"

#include "selector/list.h"
#include "selector/selector_hash.h"
#include "utils/small_block_pool.h"

namespace tovin {

struct ExtendedSelector::Record : PooledRcObject {
  explicit Record(SelectorList l) : list(std::move(l)) {}
  SelectorList list;
  uint64_t visit_mark = 0;
};

ExtendedSelector ExtendedSelector::make(SelectorList list) {
  return ExtendedSelector(Rc<Record>::make(std::move(list)));
}

const SelectorList& ExtendedSelector::selector_list() const { return record_->list; }

SelectorList ExtendedSelector::into_selector_list() && {
  Rc<Record> record = std::move(record_);
  if (record.unique()) return std::move(record->list);
  return record->list;
}

uint64_t& ExtendedSelector::visit_mark() const { return record_->visit_mark; }

SelectorList& ExtendedSelector::list_for_rewrite() const { return record_->list; }

void ExtendedSelector::replace_selector_list(SelectorList list) const { record_->list = std::move(list); }

size_t ExtendedSelectorHash::operator()(const ExtendedSelector& handle) const noexcept {
  SelectorHasher hasher(seed);
  hasher.add(reinterpret_cast<uintptr_t>(handle.identity()));
  return static_cast<size_t>(hasher.finish());
}

}  // namespace tovin
