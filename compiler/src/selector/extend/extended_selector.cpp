/*
 * Keeps a rule's selector list in a shared record that handles point to, so a rewrite through one
 * handle shows through all of them, and methods can be const while changing the record. The plain
 * list may lag behind: a deferred tail is still to be appended, or a linked form has changed
 * since. Readers go through current(), which settles both before handing out the list. Code that
 * touches the list field directly sees it unsettled.
 */
#include "selector/extend/extended_selector.h"

#include <utility>

#include "selector/extend/extensions_by_extender.h"
#include "selector/extend/linked_selector_list.h"
#include "selector/list.h"
#include "selector/selector_hash.h"
#include "utils/owned.h"
#include "utils/small_block_pool.h"

namespace tovin {

struct ExtendedSelector::Record : PooledRcObject {
  explicit Record(SelectorList&& l) : list(std::move(l)) {}
  // The list as the readers see it. With a linked form it is made again from that form when it
  // is read after a change.
  const SelectorList& current() {
    if (deferred_source || stale) settle();
    return list;
  }
  [[gnu::noinline]] void settle() {
    if (deferred_source) {
      // The source is cleared as it is taken, so the tail is appended once and later reads find a
      // plain list.
      const ExtensionsByExtender& source = *std::exchange(deferred_source, nullptr);
      // The front member plus the tail: a count of 3 reserves room for 4.
      list.components.reserve(1 + deferred_count);
      source.each_extender(deferred_count, deferred_line_break, [&](const ComplexSelector& extender, bool line_break) {
        list.components.emplace_back(extender.components, line_break || extender.line_break);
      });
    }
    if (stale) {
      // The whole list is rebuilt, so several changes to the linked form between two reads cost
      // one conversion.
      list = linked->to_list();
      stale = false;
    }
  }

  // First, so that it takes the padding after the reference count.
  uint32_t deferred_count = 0;
  // Holds the front member alone while deferred_source is set, and the list from before the latest
  // linked changes while stale is set.
  SelectorList list;
  uint64_t visit_mark = 0;
  Owned<LinkedSelectorList> linked;
  // Borrowed, not owned: the source must stay alive until the tail is read or dropped.
  const ExtensionsByExtender* deferred_source = nullptr;
  // The rules holding the handle that may still write it.
  uint16_t rules = 1;
  bool deferred_line_break = false;
  bool stale = false;
  bool unwritten = false;
};

ExtendedSelector ExtendedSelector::make(SelectorList&& list) {
  // The count of sharing rules fits in what was padding: one record per rule is the common case.
  static_assert(sizeof(Record) <= 96);
  return ExtendedSelector(Rc<Record>::make(std::move(list)));
}

// The count is fixed here even if `source` grows later: with 5, the settled list has six members,
// the front and the first five extenders.
ExtendedSelector ExtendedSelector::make_deferred(SelectorList front, const ExtensionsByExtender& source,
                                                 uint32_t count, bool line_break) {
  Rc<Record> record = Rc<Record>::make(std::move(front));
  record->deferred_source = &source;
  record->deferred_count = count;
  record->deferred_line_break = line_break;
  return ExtendedSelector(std::move(record));
}

bool ExtendedSelector::deferred() const { return record_->deferred_source != nullptr; }
const ExtensionsByExtender* ExtendedSelector::deferred_source() const { return record_->deferred_source; }
uint32_t ExtendedSelector::deferred_count() const { return record_->deferred_count; }
bool ExtendedSelector::deferred_line_break() const { return record_->deferred_line_break; }
// Does not settle, so it gives the front alone only while the handle is deferred; afterwards it
// gives the full list.
const SelectorList& ExtendedSelector::front_list() const { return record_->list; }
// Clearing the source is enough, since settle() uses the count and line break only when a source
// is set.
void ExtendedSelector::drop_deferred_tail() const { record_->deferred_source = nullptr; }

const SelectorList& ExtendedSelector::selector_list() const { return record_->current(); }

// Answers without building anything: `.a, #b` gives true, `.a.b` and `.a > .b` give false, and a
// deferred or linked list gives false whatever it holds.
bool ExtendedSelector::holds_names_alone() const {
  const Record& record = *record_;
  if (record.deferred_source || record.linked) return false;
  for (const ComplexSelector& complex : record.list.components) {
    if (complex.components.size() != 1 || !complex.components[0].is_compound()) return false;
    const SimpleSelectorSpan simples = complex.components[0].compound().components();
    if (simples.size() != 1 || !simples[0].is_name()) return false;
  }
  return true;
}

SelectorList ExtendedSelector::into_selector_list() && {
  Rc<Record> record = std::move(record_);
  record->current();
  // The local took over this handle's reference, so unique() means nobody else holds the record;
  // moving the list out otherwise would empty it for the other holders.
  if (record.unique()) return std::move(record->list);
  return record->list;
}

uint64_t& ExtendedSelector::visit_mark() const { return record_->visit_mark; }

// A linked form is not updated by writes made here, and the next rebuild from it would overwrite
// them.
SelectorList& ExtendedSelector::list_for_rewrite() const {
  record_->current();
  return record_->list;
}

SelectorList* ExtendedSelector::unlinked_list_for_rewrite(bool& unwritten) const {
  Record& record = *record_;
  unwritten = record.unwritten;
  if (unwritten || record.linked) return nullptr;
  record.current();
  return &record.list;
}

const SelectorList& ExtendedSelector::selector_list(bool& unwritten) const {
  unwritten = record_->unwritten;
  return record_->current();
}

LinkedSelectorList* ExtendedSelector::linked() const { return record_->linked.get(); }

void ExtendedSelector::link(uint64_t seed) const {
  // Settling first means the linked form starts from the complete list, deferred tail included.
  record_->linked = Owned<LinkedSelectorList>::make(record_->current(), seed);
}

void ExtendedSelector::mark_stale() const { record_->stale = true; }

void ExtendedSelector::set_unwritten() const { record_->unwritten = true; }

bool ExtendedSelector::unwritten() const { return record_->unwritten; }

bool ExtendedSelector::share_with(const SelectorList& list) const {
  Record& record = *record_;
  // The components first: most lists asked about are another rule's.
  const size_t count = record.list.components.size();
  if (count != list.components.size()) return false;
  const ComplexSelector* held = record.list.components.data();
  const ComplexSelector* given = list.components.data();
  for (size_t i = 0; i < count; ++i) {
    // Shared components are immutable. The ids differ (each list was built anew), but only the
    // held list's are ever noted: the other list is dropped.
    if (held[i].components.identity() != given[i].components.identity() || held[i].line_break != given[i].line_break) {
      return false;
    }
  }
  // A deferred list matches on its front alone, which does not make the full lists equal. At 65535
  // rules one more would wrap the count to 0, so sharing is refused.
  if (record.deferred_source || record.linked || record.stale || record.unwritten || record.rules == UINT16_MAX) {
    return false;
  }
  ++record.rules;
  return true;
}

bool ExtendedSelector::drop_rule() const {
  // The last rule is not subtracted, so the count stays at least 1: with three rules, two calls
  // return false and the third true.
  if (record_->rules == 1) return true;
  --record_->rules;
  return false;
}

void ExtendedSelector::replace_selector_list(SelectorList list) const {
  record_->list = std::move(list);
  // The other forms must go along with the old list, or the next read would append the old tail or
  // rebuild from the old linked form.
  record_->deferred_source = nullptr;
  record_->linked = Owned<LinkedSelectorList>();
  record_->stale = false;
}

size_t ExtendedSelectorHash::operator()(const ExtendedSelector& handle) const noexcept {
  SelectorHasher hasher(seed);
  // Hashing the record's address agrees with operator== and stays stable when the list is
  // rewritten, so a handle in a set remains findable.
  hasher.add(reinterpret_cast<uintptr_t>(handle.identity()));
  return static_cast<size_t>(hasher.finish());
}

}  // namespace tovin
