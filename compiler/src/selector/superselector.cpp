// Superselector tests: whether one selector matches every element another matches. The tests
// are conservative: they answer true only where the structure of the two selectors shows it.
//
// Selector pseudos send the tests down into their argument lists. Each such step goes one level
// deeper into one of the two selectors, so the recursion is bounded by their nesting. Resolving
// "&" can build selectors nested deeper than one text may be, so a test that would go further
// than kMaxDepth levels answers false, which is always a sound answer here.
#include <cstdint>
#include <unordered_map>
#include <string_view>
#include <vector>

#include "parse/names.h"
#include "selector/list.h"
#include "selector/superselector.h"

namespace tovin {
namespace {

using ComponentSpan = std::span<const ComplexSelectorComponent>;

// Pseudo-classes that can stand for their plain argument, such as ":is(.a)" for ".a".
bool is_subselector_pseudo(std::string_view base) {
  return base == "matches" || base == "where" || base == "is" || base == "any" || base == "nth-child" ||
         base == "nth-last-child";
}

class SuperselectorTest {
 public:
  static constexpr uint32_t kMaxDepth = 256;

  bool lists(const SelectorList& list1, const SelectorList& list2) {
    for (const ComplexSelector& complex2 : list2.components) {
      bool covered = false;
      for (const ComplexSelector& complex1 : list1.components) {
        if (complexes(complex1.components, complex2.components)) {
          covered = true;
          break;
        }
      }
      if (!covered) return false;
    }
    return true;
  }

  bool complexes(ComponentSpan c1, ComponentSpan c2) {
    if (!c1.empty() && c1.back().is_combinator()) return false;
    if (!c2.empty() && c2.back().is_combinator()) return false;
    size_t i1 = 0;
    size_t i2 = 0;
    while (true) {
      size_t remaining1 = c1.size() - i1;
      size_t remaining2 = c2.size() - i2;
      if (remaining1 == 0 || remaining2 == 0 || remaining1 > remaining2) return false;
      if (c1[i1].is_combinator() || c2[i2].is_combinator()) return false;
      if (remaining1 == 1) {
        return compounds(c1[i1].compound(), c2.back().compound(), c2.subspan(i2, c2.size() - 1 - i2));
      }

      // The first compound of c2, short of its last, that compound c1[i1] covers.
      size_t after = 0;
      bool found = false;
      for (size_t j = i2; j + 1 < c2.size(); ++j) {
        if (!c2[j].is_compound()) continue;
        ComponentSpan parents = j > i2 ? c2.subspan(i2 + 1, j - i2 - 1) : ComponentSpan();
        if (compounds(c1[i1].compound(), c2[j].compound(), parents)) {
          after = j + 1;
          found = true;
          break;
        }
      }
      if (!found) return false;

      const ComplexSelectorComponent& next1 = c1[i1 + 1];
      const ComplexSelectorComponent& next2 = c2[after];
      if (next1.is_combinator()) {
        if (!next2.is_combinator()) return false;
        Combinator k1 = next1.combinator();
        Combinator k2 = next2.combinator();
        if (k1 == Combinator::FollowingSibling) {
          // "~" covers "~" and "+".
          if (k2 == Combinator::Child) return false;
        } else if (k1 != k2) {
          return false;
        }
        if (remaining1 == 3 && remaining2 > 3) return false;
        i1 += 2;
        i2 = after + 1;
      } else if (next2.is_combinator()) {
        if (next2.combinator() != Combinator::Child) return false;
        i1 += 1;
        i2 = after + 1;
      } else {
        i1 += 1;
        i2 = after;
      }
    }
  }

  bool compounds(const CompoundSelector& compound1, const CompoundSelector& compound2, ComponentSpan parents) {
    if (!holds_selector_pseudo(compound1)) return compounds_uncached(compound1, compound2, parents);
    // The pseudo rules try several ways down and meet the same pairs again and again; without
    // the memo a test of two nested ":is" chains that fails would take time exponential in
    // their depth. It bounds work, so it is no shortcut and stays on with the switch off.
    // Compounds are shared immutable lists, so their identities name them here.
    std::vector<uintptr_t> key;
    key.reserve(parents.size() + 2);
    key.push_back(reinterpret_cast<uintptr_t>(compound1.identity()));
    key.push_back(reinterpret_cast<uintptr_t>(compound2.identity()));
    for (const ComplexSelectorComponent& component : parents) {
      // Identities are aligned pointers (or null), so odd words cannot be mistaken for them.
      key.push_back(component.is_combinator() ? 2 * static_cast<uintptr_t>(component.combinator()) + 1
                                              : reinterpret_cast<uintptr_t>(component.compound().identity()));
    }
    auto found = memo_.find(key);
    if (found != memo_.end()) return found->second;
    bool result = compounds_uncached(compound1, compound2, parents);
    memo_.emplace(std::move(key), result);
    return result;
  }

 private:
  static bool holds_selector_pseudo(const CompoundSelector& compound) {
    for (const SimpleSelector& simple : compound.components()) {
      const Pseudo* pseudo = simple.if_pseudo();
      if (pseudo && pseudo->has_selector()) return true;
    }
    return false;
  }

  bool compounds_uncached(const CompoundSelector& compound1, const CompoundSelector& compound2,
                          ComponentSpan parents) {
    for (const SimpleSelector& simple1 : compound1.components()) {
      const Pseudo* pseudo = simple1.if_pseudo();
      if (pseudo && pseudo->has_selector()) {
        if (!selector_pseudo(*pseudo, compound2, parents)) return false;
      } else if (!simple_covers(simple1, compound2)) {
        return false;
      }
    }
    // A pseudo-element of compound2 must be shared.
    for (const SimpleSelector& simple2 : compound2.components()) {
      const Pseudo* pseudo = simple2.if_pseudo();
      if (pseudo && !pseudo->is_class && !pseudo->has_selector() && !simple_covers(simple2, compound1)) return false;
    }
    return true;
  }

  // Some member of the compound is the simple selector, or a pseudo such as ":is" whose
  // every alternative is a single compound holding it.
  static bool simple_covers(const SimpleSelector& simple, const CompoundSelector& compound) {
    for (const SimpleSelector& member : compound.components()) {
      if (member.equals(simple)) return true;
      const Pseudo* pseudo = member.if_pseudo();
      if (!pseudo || !pseudo->has_selector() || !is_subselector_pseudo(strip_vendor_prefix(pseudo->name.as_str()))) {
        continue;
      }
      bool all = true;
      for (const ComplexSelector& complex : pseudo->selector()->components) {
        if (complex.components.size() != 1 || !complex.components[0].is_compound() ||
            !holds_equal(complex.components[0].compound(), simple)) {
          all = false;
          break;
        }
      }
      if (all) return true;
    }
    return false;
  }

  static bool holds_equal(const CompoundSelector& compound, const SimpleSelector& simple) {
    for (const SimpleSelector& member : compound.components()) {
      if (member.equals(simple)) return true;
    }
    return false;
  }

  // One nesting level further down, or false past the guard.
  template <class F>
  bool deeper(F&& f) {
    if (depth_ >= kMaxDepth) return false;
    ++depth_;
    bool result = f();
    --depth_;
    return result;
  }

  // Some pseudo of the compound with a selector, the name as written and the given kind whose
  // list passes the test.
  template <class F>
  static bool any_matching(const CompoundSelector& compound, InternedString name, F&& test) {
    for (const SimpleSelector& member : compound.components()) {
      const Pseudo* pseudo = member.if_pseudo();
      if (pseudo && pseudo->has_selector() && pseudo->name == name && test(*pseudo)) return true;
    }
    return false;
  }

  bool selector_pseudo(const Pseudo& pseudo1, const CompoundSelector& compound2, ComponentSpan parents) {
    const SelectorList& list1 = *pseudo1.selector();
    std::string_view base = strip_vendor_prefix(pseudo1.name.as_str());
    auto covers_list_of = [&](bool is_class) {
      return any_matching(compound2, pseudo1.name, [&](const Pseudo& pseudo2) {
        return pseudo2.is_class == is_class && deeper([&] { return lists(list1, *pseudo2.selector()); });
      });
    };

    if (base == "matches" || base == "is" || base == "any" || base == "where") {
      if (covers_list_of(true)) return true;
      // An alternative of the argument may cover the compound itself, with what precedes it.
      std::vector<ComplexSelectorComponent> temporary(parents.begin(), parents.end());
      temporary.emplace_back(compound2);
      return deeper([&] {
        for (const ComplexSelector& complex1 : list1.components) {
          if (complexes(complex1.components, temporary)) return true;
        }
        return false;
      });
    }
    if (base == "has" || base == "host" || base == "host-context") return covers_list_of(true);
    if (base == "slotted") return covers_list_of(false);
    if (base == "not") {
      return deeper([&] {
        for (const ComplexSelector& x : list1.components) {
          if (!not_answered(pseudo1.name, x, compound2)) return false;
        }
        return true;
      });
    }
    if (base == "current") {
      return any_matching(compound2, pseudo1.name, [&](const Pseudo& pseudo2) {
        return pseudo2.is_class == pseudo1.is_class && list1.equals(*pseudo2.selector());
      });
    }
    if (base == "nth-child" || base == "nth-last-child") {
      const std::string* argument1 = pseudo1.argument();
      for (const SimpleSelector& member : compound2.components()) {
        const Pseudo* pseudo2 = member.if_pseudo();
        if (!pseudo2 || !pseudo2->has_selector() || pseudo2->name != pseudo1.name) continue;
        const std::string* argument2 = pseudo2->argument();
        bool same_argument = argument1 && argument2 ? *argument1 == *argument2 : argument1 == argument2;
        if (same_argument && deeper([&] { return lists(list1, *pseudo2->selector()); })) return true;
      }
      return false;
    }
    return false;
  }

  // Some member of compound2 rules out the alternative x of ":not(...)": a ":not" covering x,
  // or an id or type that differs from one x requires.
  bool not_answered(InternedString name, const ComplexSelector& x, const CompoundSelector& compound2) {
    for (const SimpleSelector& member : compound2.components()) {
      switch (member.kind()) {
        case SimpleSelector::Kind::Pseudo: {
          const Pseudo& pseudo2 = member.as_pseudo();
          if (!pseudo2.has_selector() || pseudo2.name != name) break;
          bool covered = false;
          for (const ComplexSelector& complex2 : pseudo2.selector()->components) {
            if (complexes(complex2.components, x.components)) {
              covered = true;
              break;
            }
          }
          if (covered) return true;
          break;
        }
        case SimpleSelector::Kind::Id:
        case SimpleSelector::Kind::Type: {
          if (x.components.empty() || !x.components.back().is_compound()) break;
          for (const SimpleSelector& required : x.components.back().compound().components()) {
            if (required.kind() == member.kind() && !required.equals(member)) return true;
          }
          break;
        }
        case SimpleSelector::Kind::Universal:
        case SimpleSelector::Kind::Placeholder:
        case SimpleSelector::Kind::Parent:
        case SimpleSelector::Kind::Class:
        case SimpleSelector::Kind::Attribute:
          break;
      }
    }
    return false;
  }

  uint32_t depth_ = 0;
  struct KeyHash {
    size_t operator()(const std::vector<uintptr_t>& key) const noexcept {
      uint64_t h = 0x9E3779B97F4A7C15ull;
      for (uintptr_t word : key) h = (h ^ word) * 0xBF58476D1CE4E5B9ull;
      return static_cast<size_t>(h ^ (h >> 31));
    }
  };
  std::unordered_map<std::vector<uintptr_t>, bool, KeyHash> memo_;
};

}  // namespace

bool SelectorList::is_superselector(const SelectorList& other) const {
  SuperselectorTest test;
  return test.lists(*this, other);
}

bool ComplexSelector::is_superselector(std::span<const ComplexSelectorComponent> c1,
                                       std::span<const ComplexSelectorComponent> c2) {
  SuperselectorTest test;
  return test.complexes(c1, c2);
}

bool CompoundSelector::is_superselector(const CompoundSelector& compound1, const CompoundSelector& compound2,
                                        std::span<const ComplexSelectorComponent> parents) {
  SuperselectorTest test;
  return test.compounds(compound1, compound2, parents);
}

bool is_parent_superselector(std::vector<ComplexSelectorComponent> parents1,
                             std::vector<ComplexSelectorComponent> parents2) {
  if (!parents1.empty() && (parents1.front().is_combinator() || parents2.empty())) return false;
  if (!parents2.empty() && (parents1.size() > parents2.size() || parents2.front().is_combinator())) return false;
  // One shared stand-in for the compound the two parent lists lead to.
  CompoundSelector base(std::vector<SimpleSelector>{PlaceholderSelector{InternedString::intern_view("")}});
  parents1.emplace_back(base);
  parents2.emplace_back(base);
  return ComplexSelector::is_superselector(parents1, parents2);
}

}  // namespace tovin
