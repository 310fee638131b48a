#include "selector/extend/linked_selector_list.h"

#include <utility>

#include "selector/extend/each_simple.h"

namespace tovin {

LinkedSelectorList::LinkedSelectorList(const SelectorList& list, uint64_t seed) : index_(seed), span_(list.span) {
  members_.reserve(list.components.size());
  for (size_t i = list.components.size(); i-- > 0;) first_ = add(list.components[i], first_) + 1;
  size_ = list.components.size();
}

uint32_t LinkedSelectorList::add(ComplexSelector complex, uint32_t next) {
  const uint32_t m = static_cast<uint32_t>(members_.size());
  members_.push_back(Member{std::move(complex), next});
  file(m);
  return m;
}

void LinkedSelectorList::file(uint32_t m) {
  for_each_simple_deep(std::span(&members_[m].complex, 1), [&](const SimpleSelector& simple) {
    Chain& chain = index_[simple];
    // A selector holding a simple selector twice is filed once.
    if (chain.last && filings_[chain.last - 1].member == m) return;
    filings_.push_back(Filing{m});
    const uint32_t number = static_cast<uint32_t>(filings_.size());
    if (chain.last) {
      filings_[chain.last - 1].next = number;
    } else {
      chain.first = number;
    }
    chain.last = number;
  });
}

std::vector<uint32_t> LinkedSelectorList::members_holding(const SimpleSelector& simple, uint64_t* filings) {
  std::vector<uint32_t> found;
  const Chain* chain = index_.find(simple);
  if (!chain) return found;
  ++pass_;
  for (uint32_t at = chain->first; at; at = filings_[at - 1].next) {
    if (filings) ++*filings;
    Member& member = members_[filings_[at - 1].member];
    if (!member.live || member.mark == pass_) continue;
    member.mark = pass_;
    found.push_back(filings_[at - 1].member);
  }
  return found;
}

void LinkedSelectorList::replace(uint32_t m, std::vector<ComplexSelector> replacement) {
  if (replacement.empty()) {
    members_[m].live = false;
    --size_;
    return;
  }
  // The others go in after m from the last one on, each in front of the one after it.
  uint32_t next = members_[m].next;
  for (size_t i = replacement.size(); i-- > 1;) next = add(std::move(replacement[i]), next) + 1;
  Member& member = members_[m];
  // A member that stays as it was (most do: extending a compound first rebuilds it) is filed
  // already; filing it again would lengthen its chains at every extension that reaches it.
  const bool unchanged = member.complex.equals(replacement[0]);
  member.complex = std::move(replacement[0]);
  member.next = next;
  size_ += replacement.size() - 1;
  if (!unchanged) file(m);
}

SelectorList LinkedSelectorList::to_list() const {
  SelectorList list{{}, span_};
  list.components.reserve(size_);
  for (uint32_t at = first_; at; at = members_[at - 1].next) {
    if (members_[at - 1].live) list.components.push_back(members_[at - 1].complex);
  }
  return list;
}

}  // namespace tovin
