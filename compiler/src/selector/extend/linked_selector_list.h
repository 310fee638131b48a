#pragma once
// LinkedSelectorList, a long rule selector that extension rewrites a few members at a time.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "selector/extend/simple_index.h"
#include "selector/list.h"

namespace tovin {

// The selector list of a registered rule that has grown past trimming. Extending such a list
// only puts, in place of each member holding a target, what that member becomes, so the list is
// kept as a chain of members indexed by the simple selectors they hold: an extension touches the
// members holding its target and nothing else, and a target with thousands of extenders costs
// each new one a few steps rather than a pass over the list.
//
// The storage of a shortcut beside extending the whole list (ExtensionStore::
// extend_linked_registered), which makes one only with shortcuts_on().
class LinkedSelectorList {
 public:
  LinkedSelectorList(const SelectorList& list, uint64_t seed);

  // How many members the list has.
  size_t size() const { return size_; }
  // The members holding `simple` (also inside a selector pseudo), each once, in the order they
  // were filed. A member that held it before it was replaced may be among them. `filings`, when
  // given, gets how many filings were read.
  std::vector<uint32_t> members_holding(const SimpleSelector& simple, uint64_t* filings = nullptr);
  const ComplexSelector& member(uint32_t m) const { return members_[m].complex; }
  // Puts `replacement` where member `m` is: its first selector in m's place, the others after it
  // in order; an empty replacement drops m.
  void replace(uint32_t m, std::vector<ComplexSelector> replacement);
  // The list as it is now, with the span of the list it was made from.
  SelectorList to_list() const;

 private:
  struct Member {
    ComplexSelector complex;
    uint32_t next;  // the following member plus one; 0 ends the list
    bool live = true;
    uint32_t mark = 0;  // the last members_holding pass that met it
  };
  // One member filed under one simple selector, chained per selector.
  struct Filing {
    uint32_t member;
    uint32_t next = 0;
  };
  struct Chain {
    uint32_t first = 0;
    uint32_t last = 0;
  };
  // Appends a member holding `complex` and files it under its simple selectors.
  uint32_t add(ComplexSelector complex, uint32_t next);
  void file(uint32_t m);

  std::vector<Member> members_;
  std::vector<Filing> filings_;
  SimpleIndex<Chain> index_;
  uint32_t first_ = 0;
  size_t size_ = 0;
  uint32_t pass_ = 0;
  SourceSpan span_;
};

}  // namespace tovin
