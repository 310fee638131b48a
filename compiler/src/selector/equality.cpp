// Structural equality of selectors. Pseudos nest selector lists inside selector lists to any
// depth, so the nested lists are compared from a work list instead of by recursion: each step
// compares one level and queues the lists found inside pseudos.
//
// Shortcuts: shared component lists, compounds, attribute records and pseudo contents are equal
// by identity, and pseudo contents whose cached hashes differ are unequal at once, beside the
// structural comparison of their members. They apply while the switch is on: a selector equals
// itself, and equal contents hash alike. With the switch off every pair is compared member by
// member. Compared by compiler/tests/selector/selector_model_test.cpp and the differential test
// (compiler/tests/differential/).
#include <utility>
#include <vector>

#include "selector/list.h"
#include "selector/pseudo_content.h"
#include "utils/shortcuts.h"

namespace tovin {

class SelectorComparer {
 public:
  bool lists(const SelectorList& a, const SelectorList& b) {
    if (a.components.size() != b.components.size()) return false;
    for (size_t i = 0; i < a.components.size(); ++i) {
      if (!complexes(a.components[i], b.components[i])) return false;
    }
    return true;
  }

  bool complexes(const ComplexSelector& a, const ComplexSelector& b) {
    if (shortcuts_on() && a.components.identity() == b.components.identity()) return true;
    if (a.components.size() != b.components.size()) return false;
    for (size_t i = 0; i < a.components.size(); ++i) {
      if (!components(a.components[i], b.components[i])) return false;
    }
    return true;
  }

  bool components(const ComplexSelectorComponent& a, const ComplexSelectorComponent& b) {
    if (a.is_combinator() != b.is_combinator()) return false;
    if (a.is_combinator()) return a.combinator() == b.combinator();
    return compounds(a.compound(), b.compound());
  }

  bool compounds(const CompoundSelector& a, const CompoundSelector& b) {
    if (shortcuts_on() && a.identity() == b.identity()) return true;
    const SimpleSelectorSpan as = a.components();
    const SimpleSelectorSpan bs = b.components();
    if (as.size() != bs.size()) return false;
    for (size_t i = 0; i < as.size(); ++i) {
      if (!simples(as[i], bs[i])) return false;
    }
    return true;
  }

  bool simples(const SimpleSelector& a, const SimpleSelector& b) {
    if (a.kind() != b.kind()) return false;
    switch (a.kind()) {
      case SimpleSelector::Kind::Universal:
        return a.as_universal().ns.equals(b.as_universal().ns);
      case SimpleSelector::Kind::Pseudo:
        return pseudos(a.as_pseudo(), b.as_pseudo());
      case SimpleSelector::Kind::Type:
        return a.as_type().name.equals(b.as_type().name);
      case SimpleSelector::Kind::Placeholder:
        return a.as_placeholder().name == b.as_placeholder().name;
      case SimpleSelector::Kind::Parent:
        return a.as_parent().suffix == b.as_parent().suffix;
      case SimpleSelector::Kind::Id:
        return a.as_id().name == b.as_id().name;
      case SimpleSelector::Kind::Class:
        return a.as_class().name == b.as_class().name;
      case SimpleSelector::Kind::Attribute:
        return (shortcuts_on() && a.attribute_ptr() == b.attribute_ptr()) || a.as_attribute().equals(b.as_attribute());
    }
    return false;
  }

  // Name, kind, argument and selector; how it was written and its span do not count.
  bool pseudos(const Pseudo& a, const Pseudo& b) {
    if (a.name != b.name || a.is_class != b.is_class) return false;
    const PseudoContent* ca = a.content_.get();
    const PseudoContent* cb = b.content_.get();
    if (!ca || !cb) return ca == cb;
    if (shortcuts_on()) {
      if (ca == cb) return true;
      // The cached hashes cover argument and selector, so differing hashes settle it at once.
      if (ca->hash != cb->hash) return false;
    }
    if (ca->argument != cb->argument) return false;
    if (ca->selector.has_value() != cb->selector.has_value()) return false;
    if (ca->selector) pending_.emplace_back(&*ca->selector, &*cb->selector);
    return true;
  }

  // Compares the queued nested lists, and those found inside them, until one differs.
  bool drain() {
    while (!pending_.empty()) {
      auto [a, b] = pending_.back();
      pending_.pop_back();
      if (!lists(*a, *b)) return false;
    }
    return true;
  }

 private:
  std::vector<std::pair<const SelectorList*, const SelectorList*>> pending_;
};

bool SelectorList::equals(const SelectorList& other) const {
  SelectorComparer comparer;
  return comparer.lists(*this, other) && comparer.drain();
}

bool ComplexSelector::equals(const ComplexSelector& other) const {
  SelectorComparer comparer;
  return comparer.complexes(*this, other) && comparer.drain();
}

bool ComplexSelectorComponent::equals(const ComplexSelectorComponent& other) const {
  SelectorComparer comparer;
  return comparer.components(*this, other) && comparer.drain();
}

bool CompoundSelector::equals(const CompoundSelector& other) const {
  SelectorComparer comparer;
  return comparer.compounds(*this, other) && comparer.drain();
}

bool SimpleSelector::equals(const SimpleSelector& other) const {
  SelectorComparer comparer;
  return comparer.simples(*this, other) && comparer.drain();
}

bool Pseudo::equals(const Pseudo& other) const {
  SelectorComparer comparer;
  return comparer.pseudos(*this, other) && comparer.drain();
}

}  // namespace tovin
