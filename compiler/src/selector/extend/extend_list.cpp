// Extending one selector list: each compound that holds a target is replaced by the
// alternatives its extensions give, which are unified with the rest of the compound and woven
// into the rest of the complex selector.
//
// Selector pseudos are extended by extending their argument lists, which recurses; the depth is
// bounded by kMaxPseudoDepth. Everything else here is loops over paths.
//
// The general steps are extended_list (each complex selector by extend_complex_with, then trim),
// extend_complex_with and extend_one_compound. Beside them stand shortcuts for rules and
// compounds of one simple selector, each gated on shortcuts_on() where it applies and compared
// with the general steps by tests/selector/extend/extend_shortcuts_test.cpp.
#include <algorithm>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "parse/names.h"
#include "selector/extend/extension_store.h"
#include "selector/extend/weave.h"
#include "selector/extend/written_weight.h"
#include "utils/shortcuts.h"

namespace tovin {
namespace {

// Every way of taking one element from each choice, the first choice varying fastest. Paths
// point into `choices`.
template <class T>
std::vector<std::vector<const T*>> expand_paths(const std::vector<std::vector<T>>& choices) {
  std::vector<std::vector<const T*>> paths(1);
  for (const std::vector<T>& choice : choices) {
    std::vector<std::vector<const T*>> next;
    next.reserve(paths.size() * choice.size());
    for (const T& option : choice) {
      for (const std::vector<const T*>& path : paths) {
        std::vector<const T*>& longer = next.emplace_back();
        longer.reserve(path.size() + 1);
        longer.insert(longer.end(), path.begin(), path.end());
        longer.push_back(&option);
      }
    }
    paths = std::move(next);
  }
  return paths;
}

ComplexSelector complex_of(ComplexSelectorComponent component, bool line_break) {
  return ComplexSelector(std::vector<ComplexSelectorComponent>{std::move(component)}, line_break);
}

// The simple selectors of the extender's last compound (none when it ends in a combinator).
SimpleSelectorSpan last_simples(const Extension& extension) {
  const ComplexComponents& components = extension.extender.components;
  return components.empty() ? SimpleSelectorSpan() : components.back().compound().components();
}

// The pseudo of a complex selector that consists of a lone selector pseudo, or null.
const Pseudo* lone_selector_pseudo(const ComplexSelector& complex) {
  if (complex.components.size() != 1 || !complex.components[0].is_compound()) return nullptr;
  const SimpleSelectorSpan simples = complex.components[0].compound().components();
  if (simples.size() != 1) return nullptr;
  const Pseudo* pseudo = simples[0].if_pseudo();
  return pseudo && pseudo->has_selector() ? pseudo : nullptr;
}

bool same_argument(const Pseudo& a, const Pseudo& b) {
  const std::string* x = a.argument();
  const std::string* y = b.argument();
  return x == nullptr ? y == nullptr : y != nullptr && *x == *y;
}

bool is_any_of(std::string_view name, std::initializer_list<std::string_view> names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

// The targets a compound used. Only the modes of the built-ins count them, so the set is made
// only there.
struct ExtensionStore::UsedTargets {
  explicit UsedTargets(bool counted) {
    if (counted) set.emplace();
  }
  void add(const SimpleSelector& simple) {
    if (set) set->insert(simple);
  }
  size_t size() const { return set ? set->size() : 0; }
  std::optional<std::unordered_set<SimpleSelector, SimpleSelectorHash>> set;
};

SelectorList ExtensionStore::extend_list(SelectorList list) { return extend_list_with(std::move(list), Lookup(*this)); }

SelectorList ExtensionStore::extend_list(SelectorList list, const ExtensionMap& map) {
  return extend_list_with(std::move(list), map);
}

SelectorList ExtensionStore::extend_list_with(SelectorList list, const Lookup& map) {
  extend_in_place(list, map);
  return list;
}

void ExtensionStore::extend_in_place(SelectorList& list, const Lookup& map, std::optional<ExtendedSelector>* deferred) {
  budget_.reset();
  // Shortcut beside extended_list() for a rule of one simple selector: the rule as it is, the
  // rule beside its one extender (settled by lone_simple_extender, whose answer known_cover and
  // last_lone_ keep for the next rules), or its deferred list; anything else, and every rule
  // with shortcuts off, takes extended_list().
  if (shortcuts_on() && list.components.size() == 1 && mode_ == ExtendMode::Normal) {
    // The list is ours: the rule's member stays where it is.
    ComplexSelector& complex = list.components[0];
    if (const SimpleSelector* simple = lone_simple(complex)) {
      const ExtensionsByExtender* extensions = map.find(*simple);
      if (deferred && extensions && extensions->size() >= kMaxTrimmedSize &&
          (*deferred = deferred_rule(complex, *simple, extensions))) {
        return;
      }
      // No extension of the rule's selector: nothing changes (most rules, tested first).
      LoneSimple lone{true, nullptr};
      // Only add_selector asks for a deferred list, and it registered the rule, unless a
      // placeholder, as an original.
      const bool registered_original = deferred && map.is_store() && simple->kind() != SimpleSelector::Kind::Placeholder;
      if (const ComplexSelector* other = extensions ? other_name_extender(*simple, *extensions) : nullptr;
          other && (registered_original || originals_.contains(complex.unique_id()))) {
        // A name alone covers no other name alone.
        lone.extender = other;
      } else if (extensions) {
        lone = lone_simple_extender(complex, extensions, map.is_store() ? known_cover(extensions) : nullptr);
      }
      // Only add_selector asks for a deferred list, and it registered the rule as an original.
      if (lone.settled && deferred && map.is_store()) {
        if (simple->kind() == SimpleSelector::Kind::Class) {
          last_lone_ = LastLone{SimpleSelector::Kind::Class, simple->as_class().name, lone.extender};
        } else if (simple->kind() == SimpleSelector::Kind::Id) {
          last_lone_ = LastLone{SimpleSelector::Kind::Id, simple->as_id().name, lone.extender};
        }
      }
      if (lone.settled && !lone.extender) return;
      if (lone.extender) {
        put_extender_beside(list, *lone.extender);
        return;
      }
    }
  }
  std::optional<SelectorList> extended = extended_list(list, map);
  if (extended) list = std::move(*extended);
}

// Last-answer cache beside extend_in_place(): add_selector() asks it with shortcuts on only.
bool ExtensionStore::extend_like_last_lone(SelectorList& list, const SimpleSelector& simple) {
  if (last_lone_.kind == SimpleSelector::Kind::Universal || simple.kind() != last_lone_.kind ||
      mode_ != ExtendMode::Normal) {
    return false;
  }
  const InternedString name = simple.kind() == SimpleSelector::Kind::Class ? simple.as_class().name : simple.as_id().name;
  if (name != last_lone_.name) return false;
  budget_.reset();
  if (last_lone_.extender) put_extender_beside(list, *last_lone_.extender);
  return true;
}

// Last-answer cache beside the cover test of lone_simple_extender(): asked by extend_in_place's
// gated lone steps only.
std::optional<bool>* ExtensionStore::known_cover(const ExtensionsByExtender* extensions) {
  if (!extensions || extensions->size() != 1) return nullptr;
  const ComplexComponents& extender = extensions->begin()->second.extender.components;
  // The components are held, so that their identity is not given to others meanwhile.
  if (last_cover_.extensions != extensions || last_cover_.extender.identity() != extender.identity()) {
    last_cover_ = LastCover{extensions, extender, std::nullopt};
  }
  return &last_cover_.covers;
}

std::optional<SelectorList> ExtensionStore::extended_list(const SelectorList& list, const Lookup& map) {
  // Shortcut beside the steps below for a rule of one simple selector (see lone_simple_extender).
  if (shortcuts_on() && list.components.size() == 1 && mode_ == ExtendMode::Normal) {
    const ComplexSelector& complex = list.components[0];
    const LoneSimple lone = lone_simple_extender(complex, map);
    if (lone.settled && !lone.extender) return std::nullopt;
    if (lone.extender) return rule_and_extender(ComplexSelector(complex.components, complex.line_break), *lone.extender);
  }
  budget_.charge(list.components.size());
  std::optional<std::vector<ComplexSelector>> extended;
  for (size_t i = 0; i < list.components.size(); ++i) {
    // A spent budget fails the operation: the rest of the list is not worth extending.
    if (budget_.exhausted()) return std::nullopt;
    const ComplexSelector& complex = list.components[i];
    std::optional<std::vector<ComplexSelector>> result = extend_complex_with(complex, map);
    if (result) {
      if (!extended && i == 0) {
        extended = std::move(result);
        continue;
      }
      if (!extended) extended.emplace(list.components.begin(), list.components.begin() + static_cast<ptrdiff_t>(i));
      extended->insert(extended->end(), std::make_move_iterator(result->begin()), std::make_move_iterator(result->end()));
    } else if (extended) {
      extended->push_back(complex);
    }
  }
  if (!extended) return std::nullopt;
  auto is_original = [this](const ComplexSelector& c) { return originals_.contains(c.unique_id()); };
  return SelectorList{trim(std::move(*extended), is_original), span_};
}

// The most common rewrite: a rule written as one simple selector, whose one extender takes its
// place beside it. What extend_complex and trim give for it is the rule and the extender
// unless the rule covers the extender; that one test is all that is left to make. Part of the
// lone-simple shortcuts, asked only where they are gated.
ExtensionStore::LoneSimple ExtensionStore::lone_simple_extender(const ComplexSelector& complex,
                                                                const Lookup& map) const {
  const SimpleSelector* simple = lone_simple(complex);
  if (!simple) return LoneSimple{};
  return lone_simple_extender(complex, map.find(*simple));
}

ExtensionStore::LoneSimple ExtensionStore::lone_simple_extender(const ComplexSelector& complex,
                                                                const ExtensionsByExtender* extensions,
                                                                std::optional<bool>* covers) const {
  if (!extensions) return LoneSimple{true, nullptr};
  if (extensions->size() != 1 || !originals_.contains(complex.unique_id())) return LoneSimple{};
  const ComplexSelector& extender = extensions->begin()->second.extender;
  std::optional<bool> own;
  std::optional<bool>& known = covers ? *covers : own;
  if (!known) {
    known = may_cover(complex.components[0].compound().components()[0], extender) &&
            ComplexSelector::is_superselector(complex.components, extender.components);
  }
  if (*known) return LoneSimple{};
  return LoneSimple{true, &extender};
}

// A rule of one simple selector covers only a selector whose last compound holds that simple
// selector or a selector pseudo that may stand for it; most extenders hold neither, which
// settles the test without the general one. Asked by lone_simple_extender() alone.
bool ExtensionStore::may_cover(const SimpleSelector& simple, const ComplexSelector& complex) {
  if (complex.components.empty() || !complex.components.back().is_compound()) return true;
  for (const SimpleSelector& member : complex.components.back().compound().components()) {
    if (same_simple(member, simple)) return true;
    if (const Pseudo* pseudo = member.if_pseudo(); pseudo && pseudo->has_selector()) return true;
  }
  return false;
}

// `rule` (already with its new id) and the extender in its place beside it.
SelectorList ExtensionStore::rule_and_extender(ComplexSelector rule, const ComplexSelector& extender) {
  std::vector<ComplexSelector> pair;
  pair.reserve(2);
  const bool line_break = rule.line_break;
  originals_.insert(rule.unique_id());
  pair.push_back(std::move(rule));
  pair.emplace_back(extender.components, line_break || extender.line_break);
  return SelectorList{std::move(pair), span_};
}

std::optional<std::vector<ComplexSelector>> ExtensionStore::extend_complex(const ComplexSelector& complex) {
  return extend_complex_with(complex, Lookup(*this));
}

std::optional<std::vector<ComplexSelector>> ExtensionStore::extend_complex(const ComplexSelector& complex,
                                                                           const ExtensionMap& map) {
  return extend_complex_with(complex, map);
}

std::optional<std::vector<ComplexSelector>> ExtensionStore::extend_complex_with(const ComplexSelector& complex,
                                                                                const Lookup& map) {
  const bool in_original = originals_.contains(complex.unique_id());
  const ComplexComponents& components = complex.components;
  // Shortcut beside the paths and the weave below, which take every selector with shortcuts off.
  if (shortcuts_on() && components.size() == 1 && components[0].is_compound()) {
    // One choice: every path is one alternative, and weaving one list gives it back.
    std::optional<std::vector<ComplexSelector>> extended = extend_one_compound(components[0].compound(), map, in_original);
    if (!extended) return std::nullopt;
    for (ComplexSelector& alternative : *extended) {
      alternative = ComplexSelector(std::move(alternative.components), complex.line_break || alternative.line_break);
    }
    if (in_original && !extended->empty()) originals_.insert(extended->front().unique_id());
    return extended;
  }
  // Per component, the complex selectors it may become.
  std::optional<std::vector<std::vector<ComplexSelector>>> choices;
  for (size_t i = 0; i < components.size(); ++i) {
    const ComplexSelectorComponent& component = components[i];
    if (component.is_compound()) {
      std::optional<std::vector<ComplexSelector>> extended = extend_one_compound(component.compound(), map, in_original);
      if (extended) {
        if (!choices) {
          choices.emplace();
          for (size_t j = 0; j < i; ++j) choices->push_back({complex_of(components[j], complex.line_break)});
        }
        choices->push_back(std::move(*extended));
        continue;
      }
    }
    if (choices) choices->push_back({complex_of(component, false)});
  }
  if (!choices) return std::nullopt;

  std::vector<ComplexSelector> results;
  if (!budget_.spend_product(*choices)) return results;
  for (const std::vector<const ComplexSelector*>& path : expand_paths(*choices)) {
    if (!budget_.charge(path.size())) return results;
    std::vector<ComponentList> lists;
    lists.reserve(path.size());
    bool line_break = complex.line_break;
    for (const ComplexSelector* part : path) {
      budget_.charge(part->components.size());
      lists.emplace_back(part->components);
      line_break = line_break || part->line_break;
    }
    for (ComponentList& woven : weave(std::move(lists), &budget_)) {
      results.emplace_back(std::move(woven), line_break);
      if (results.size() == 1 && in_original) originals_.insert(results.back().unique_id());
    }
  }
  return results;
}

std::optional<std::vector<ComplexSelector>> ExtensionStore::extend_one_compound(const CompoundSelector& compound,
                                                                                const Lookup& map,
                                                                                bool in_original) {
  UsedTargets used(mode_ != ExtendMode::Normal);
  const SimpleSelectorSpan simples = compound.components();
  const Pseudo* only_pseudo = simples.size() == 1 ? simples[0].if_pseudo() : nullptr;
  // Shortcut beside the options below, which take every compound with shortcuts off.
  if (shortcuts_on() && simples.size() == 1 && !(only_pseudo && only_pseudo->has_selector())) {
    // The one option of the one simple selector: its extenders as they are.
    const ExtensionsByExtender* found = map.find(simples[0]);
    if (!found) return std::nullopt;
    if (mode_ != ExtendMode::Normal && map.size() != 1) return std::nullopt;
    std::vector<ComplexSelector> extenders;
    if (!budget_.spend(found->size() + 1)) return extenders;
    extenders.reserve(found->size() + 1);
    if (mode_ != ExtendMode::Replace) {
      // The one-off of the compound's only simple selector is the compound itself.
      extenders.emplace_back(std::vector<ComplexSelectorComponent>{compound});
    }
    for (const auto& entry : *found) extenders.push_back(entry.second.extender);
    return extenders;
  }
  std::optional<std::vector<Option>> options;
  for (size_t i = 0; i < simples.size(); ++i) {
    std::optional<std::vector<Option>> extended = extend_one_simple(simples[i], map, used);
    if (extended) {
      if (!options) {
        options.emplace();
        if (i > 0) options->push_back({prefix_extension(std::span(simples.data(), i))});
      }
      options->insert(options->end(), std::make_move_iterator(extended->begin()),
                      std::make_move_iterator(extended->end()));
    } else if (options) {
      options->push_back({Extension::one_off(*this, simples[i])});
    }
  }
  if (!options) return std::nullopt;
  // With AllTargets every target must occur in the compound.
  if (mode_ != ExtendMode::Normal && used.size() != 0 && used.size() != map.size()) return std::nullopt;

  if (options->size() == 1) {
    std::vector<ComplexSelector> extenders;
    if (!budget_.spend(options->front().size())) return extenders;
    extenders.reserve(options->front().size());
    for (Extension& extension : options->front()) extenders.push_back(std::move(extension.extender));
    return extenders;
  }

  std::vector<ComplexSelector> results;
  if (!budget_.spend_product(*options)) return results;
  const std::vector<std::vector<const Extension*>> paths = expand_paths(*options);
  for (size_t p = 0; p < paths.size(); ++p) {
    const std::vector<const Extension*>& path = paths[p];
    if (!budget_.charge(path.size())) return results;
    bool line_break = std::any_of(path.begin(), path.end(), [](const Extension* e) { return e->extender.line_break; });
    if (p == 0 && mode_ != ExtendMode::Replace) {
      // The compound itself, with its pseudos as extended.
      std::vector<SimpleSelector> rebuilt;
      for (const Extension* extension : path) {
        const SimpleSelectorSpan last = last_simples(*extension);
        rebuilt.insert(rebuilt.end(), last.begin(), last.end());
      }
      results.emplace_back(ComponentList{CompoundSelector(std::move(rebuilt))}, line_break);
      continue;
    }
    // What is left of the compound, then every extender, unified.
    std::vector<SimpleSelector> gathered;
    std::vector<ComponentList> lists(1);
    for (const Extension* extension : path) {
      if (extension->is_original) {
        const SimpleSelectorSpan last = last_simples(*extension);
        gathered.insert(gathered.end(), last.begin(), last.end());
      } else {
        budget_.charge(extension->extender.components.size());
        lists.emplace_back(extension->extender.components);
      }
    }
    if (gathered.empty()) {
      lists.erase(lists.begin());
    } else {
      lists[0].emplace_back(CompoundSelector(std::move(gathered)));
    }
    if (lists.empty()) continue;
    std::optional<std::vector<ComponentList>> unified = unify_complex(std::move(lists), &budget_);
    if (!unified) continue;
    for (ComponentList& list : *unified) results.emplace_back(std::move(list), line_break);
  }

  std::optional<ComplexSelector> first;
  if (in_original && mode_ != ExtendMode::Replace && !results.empty()) first = results.front();
  auto is_original = [&first](const ComplexSelector& c) { return first && c.equals(*first); };
  return trim(std::move(results), is_original);
}

std::optional<std::vector<ExtensionStore::Option>> ExtensionStore::extend_one_simple(const SimpleSelector& simple,
                                                                                     const Lookup& map,
                                                                                     UsedTargets& used) {
  const Pseudo* pseudo = simple.if_pseudo();
  if (pseudo && pseudo->has_selector()) {
    if (std::optional<std::vector<Pseudo>> extended = extend_pseudo(*pseudo, map)) {
      std::vector<Option> options;
      options.reserve(extended->size());
      for (Pseudo& one : *extended) {
        SimpleSelector as_simple(std::move(one));
        std::optional<Option> option = extensions_for_simple(as_simple, map, used);
        options.push_back(option ? std::move(*option) : Option{Extension::one_off(*this, as_simple)});
      }
      return options;
    }
  }
  std::optional<Option> option = extensions_for_simple(simple, map, used);
  if (!option) return std::nullopt;
  std::vector<Option> options;
  options.push_back(std::move(*option));
  return options;
}

std::optional<ExtensionStore::Option> ExtensionStore::extensions_for_simple(const SimpleSelector& simple,
                                                                            const Lookup& map,
                                                                            UsedTargets& used) const {
  const ExtensionsByExtender* found = map.find(simple);
  if (!found) return std::nullopt;
  used.add(simple);
  budget_.charge(found->size() + 1);
  Option option;
  option.reserve(found->size() + 1);
  if (mode_ != ExtendMode::Replace) option.push_back(Extension::one_off(*this, simple));
  for (const auto& entry : *found) option.push_back(entry.second);
  return option;
}

Extension ExtensionStore::prefix_extension(std::span<const SimpleSelector> simples) const {
  std::vector<ComplexSelectorComponent> components;
  components.emplace_back(CompoundSelector(std::vector<SimpleSelector>(simples.begin(), simples.end())));
  return Extension{ComplexSelector(std::move(components)), nullptr, std::nullopt, span_,
                   source_specificity_for(simples), true, true};
}

std::optional<std::vector<Pseudo>> ExtensionStore::extend_pseudo(const Pseudo& pseudo, const Lookup& map) {
  const SelectorList& own = *pseudo.selector();
  if (pseudo_depth_ >= kMaxPseudoDepth) return std::nullopt;
  ++pseudo_depth_;
  std::optional<SelectorList> extended = extended_list(own, map);
  --pseudo_depth_;
  if (!extended || extended->equals(own)) return std::nullopt;

  const std::string_view name = strip_vendor_prefix(pseudo.name.as_str());
  std::vector<ComplexSelector> complexes = std::move(extended->components).to_vector();
  auto single = [](const ComplexSelector& c) { return c.components.size() <= 1; };
  // A ":not" of compounds stays one: complex alternatives are left out when simple ones exist.
  if (name == "not" && std::all_of(own.components.begin(), own.components.end(), single) &&
      std::any_of(complexes.begin(), complexes.end(), [](const ComplexSelector& c) { return c.components.size() == 1; })) {
    std::erase_if(complexes, [&](const ComplexSelector& c) { return !single(c); });
  }

  std::vector<ComplexSelector> expanded;
  for (ComplexSelector& complex : complexes) {
    const Pseudo* inner = lone_selector_pseudo(complex);
    if (!inner) {
      expanded.push_back(std::move(complex));
      continue;
    }
    const ComplexSelectors& inner_list = inner->selector()->components;
    if (name == "not") {
      if (is_any_of(strip_vendor_prefix(inner->name.as_str()), {"matches", "is", "where"})) {
        expanded.insert(expanded.end(), inner_list.begin(), inner_list.end());
      }
    } else if (is_any_of(name, {"matches", "where", "is", "any", "current", "nth-child", "nth-last-child"})) {
      if (inner->name == pseudo.name && same_argument(*inner, pseudo)) {
        expanded.insert(expanded.end(), inner_list.begin(), inner_list.end());
      }
    } else if (is_any_of(name, {"has", "host", "host-context", "slotted"})) {
      expanded.push_back(std::move(complex));
    }
  }

  std::vector<Pseudo> result;
  if (name == "not" && own.components.size() == 1) {
    if (expanded.empty()) return std::nullopt;
    result.reserve(expanded.size());
    for (ComplexSelector& complex : expanded) {
      Pseudo copy = pseudo;
      result.push_back(std::move(copy).with_selector(SelectorList{{std::move(complex)}, span_}));
    }
  } else {
    Pseudo copy = pseudo;
    result.push_back(std::move(copy).with_selector(SelectorList{std::move(expanded), span_}));
  }
  // The copies of a pseudo share its arguments, so extending them again can double what is
  // written at every step while what is held stays small: the written size is what is charged.
  for (const Pseudo& one : result) budget_.charge(written_weight(*one.selector(), ExtendBudget::kBaseWork));
  return result;
}

}  // namespace tovin
