// Resolving "&" in a nested rule's selector against the selector of the rule around it.
//
// Shortcuts: a list of one complex selector is resolved without the interleaving of groups
// (`resolve_list`), and a complex selector with one compound holding "&" by joining the parts
// around each replacement (`ParentResolver::resolve_complex`), beside the general steps
// (`resolve_complex_in_general` and `interleave`). They apply while the switch is on; with it
// off, or when the selector has another shape, the general steps run. Compared by
// compiler/tests/selector/parent_resolution_test.cpp (ShortcutsMatchTheGeneralSteps, through
// `resolve_parent_selectors_in_general`) and the differential test (compiler/tests/differential/).
#include <cstddef>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "error/sass_error.h"
#include "selector/list.h"
#include "selector/parent_resolution.h"
#include "selector/selector_parser.h"
#include "utils/shortcuts.h"

namespace tovin {
namespace {

using Components = std::vector<ComplexSelectorComponent>;

// The parts of one selector being put together: on the stack for the usual short selector,
// on the heap past that, then moved into one shared list.
template <class T>
class PartScratch {
 public:
  static constexpr size_t kInline = 8;

  explicit PartScratch(size_t capacity) {
    if (capacity > kInline) spill(capacity);
  }
  PartScratch(const PartScratch&) = delete;
  PartScratch& operator=(const PartScratch&) = delete;
  ~PartScratch() { std::destroy_n(inline_data(), count_); }

  void push_back(T part) {
    if (!on_heap_ && count_ == kInline) spill(2 * kInline);
    if (on_heap_) {
      heap_.push_back(std::move(part));
      return;
    }
    ::new (static_cast<void*>(inline_data() + count_)) T(std::move(part));
    ++count_;
  }
  void append(std::span<const T> parts) {
    for (const T& part : parts) push_back(part);
  }
  std::span<T> view() { return on_heap_ ? std::span<T>(heap_) : std::span<T>(inline_data(), count_); }

 private:
  T* inline_data() { return reinterpret_cast<T*>(storage_); }
  void spill(size_t capacity) {
    heap_.reserve(capacity);
    for (size_t i = 0; i < count_; ++i) heap_.push_back(std::move(inline_data()[i]));
    std::destroy_n(inline_data(), count_);
    count_ = 0;
    on_heap_ = true;
  }

  alignas(T) std::byte storage_[kInline * sizeof(T)];
  size_t count_ = 0;
  bool on_heap_ = false;
  std::vector<T> heap_;
};

// `before`, then `middle`, then `after`, as one list.
ComplexComponents joined_components(std::span<const ComplexSelectorComponent> before,
                                    std::span<const ComplexSelectorComponent> middle,
                                    std::span<const ComplexSelectorComponent> after = {}) {
  PartScratch<ComplexSelectorComponent> parts(before.size() + middle.size() + after.size());
  parts.append(before);
  parts.append(middle);
  parts.append(after);
  return ComplexComponents::moved_from(parts.view());
}

// Whether the compound is replaced when "&" is resolved: it starts with "&", or one of its
// selector pseudos holds one.
bool compound_needs_resolution(const CompoundSelector& compound) {
  const SimpleSelectorSpan members = compound.components();
  if (!members.empty() && members.front().kind() == SimpleSelector::Kind::Parent) return true;
  for (const SimpleSelector& simple : members) {
    const Pseudo* pseudo = simple.if_pseudo();
    if (pseudo && pseudo->selector_contains_parent()) return true;
  }
  return false;
}

// Whether the compound is "&" alone, without a suffix: it resolves to the parent's selectors.
bool is_lone_parent(const CompoundSelector& compound) {
  const SimpleSelectorSpan members = compound.components();
  return members.size() == 1 && members.front().kind() == SimpleSelector::Kind::Parent &&
         !members.front().as_parent().suffix;
}

ErrorPtr quoted_error(std::string_view before, std::string_view text, std::string_view after, SourceSpan span) {
  std::string message(before);
  message += '"';
  message += text;
  message += '"';
  message += after;
  return SassError::from_message(std::move(message), span);
}

// Appends a "&suffix" suffix to the simple selector that ends the parent's last compound.
Result<SimpleSelector> with_suffix(const SimpleSelector& simple, InternedString suffix, SourceSpan parent_span) {
  auto joined = [&](InternedString name) {
    const std::string_view head = name.as_str();
    const std::string_view tail = suffix.as_str();
    // Put together on the stack when short, as generated names are: the interner keeps its
    // own copy.
    char buffer[128];
    if (head.size() + tail.size() <= sizeof(buffer)) {
      head.copy(buffer, head.size());
      tail.copy(buffer + head.size(), tail.size());
      return InternedString::intern_view(std::string_view(buffer, head.size() + tail.size()));
    }
    std::string text(head);
    text += tail;
    return InternedString::intern_view(text);
  };
  switch (simple.kind()) {
    case SimpleSelector::Kind::Class:
      return SimpleSelector(ClassSelector{joined(simple.as_class().name)});
    case SimpleSelector::Kind::Id:
      return SimpleSelector(IdSelector{joined(simple.as_id().name)});
    case SimpleSelector::Kind::Placeholder:
      return SimpleSelector(PlaceholderSelector{joined(simple.as_placeholder().name)});
    case SimpleSelector::Kind::Type: {
      const QualifiedName& name = simple.as_type().name;
      return SimpleSelector(TypeSelector{QualifiedName{joined(name.ident), name.ns}});
    }
    case SimpleSelector::Kind::Pseudo: {
      const Pseudo& pseudo = simple.as_pseudo();
      if (pseudo.argument() || pseudo.selector()) break;
      return SimpleSelector(Pseudo(joined(pseudo.name), pseudo.is_class, pseudo.is_syntactic_class, pseudo.span));
    }
    case SimpleSelector::Kind::Universal:
    case SimpleSelector::Kind::Parent:
    case SimpleSelector::Kind::Attribute:
      break;
  }
  std::string text = TOVIN_TRY(simple.to_text(parent_span));
  return quoted_error("Invalid parent selector ", text, "", parent_span);
}

// Resolves a list against a parent; depth counts the selector pseudos already entered. Without
// `shortcuts` every list and complex selector takes the general steps.
Result<SelectorList> resolve_list(SelectorList list, const SelectorList& parent, bool implicit_parent,
                                  uint32_t depth, bool shortcuts);

class ParentResolver {
 public:
  ParentResolver(const SelectorList& parent, SourceSpan list_span, uint32_t depth, bool shortcuts)
      : parent_(parent), list_span_(list_span), depth_(depth), shortcuts_(shortcuts) {}

  // The complex selectors that replace X, which holds "&". Results are usually one or two
  // selectors, which a ComplexSelectors holds without a block of its own.
  Result<ComplexSelectors> resolve_complex(const ComplexSelector& x) {
    // Usually one compound holds "&": each of its replacements then makes one selector, with
    // the components before and after it around the replacement's.
    if (!shortcuts_) return resolve_complex_in_general(x);
    const std::span<const ComplexSelectorComponent> all = x.components;
    size_t replaced = all.size();
    for (size_t i = 0; i < all.size(); ++i) {
      if (!all[i].is_compound() || !compound_needs_resolution(all[i].compound())) continue;
      if (replaced != all.size()) return resolve_complex_in_general(x);
      replaced = i;
    }
    if (replaced == all.size()) return resolve_complex_in_general(x);
    std::optional<ComplexSelectors> replacement = TOVIN_TRY(resolve_compound(all[replaced].compound()));
    if (!replacement) return resolve_complex_in_general(x);
    // A selector that is the one compound is its replacements, which are new selectors unless
    // they are the parent's own (a lone "&").
    if (all.size() == 1 && !is_lone_parent(all[0].compound())) return std::move(*replacement);
    ComplexSelectors resolved;
    resolved.reserve(replacement->size());
    for (const ComplexSelector& r : *replacement) {
      // A replacement that starts the selector is extended, in its block when it can be (see
      // ComplexComponents): "&" nested in "& > a" many deep holds each compound once.
      resolved.emplace_back(replaced == 0 ? r.components.extended(all.subspan(1))
                                          : joined_components(all.first(replaced), r.components,
                                                              all.subspan(replaced + 1)),
                            r.line_break);
    }
    return resolved;
  }

  // The same for any number of compounds that hold "&": every combination of their
  // replacements, in order.
  Result<ComplexSelectors> resolve_complex_in_general(const ComplexSelector& x) {
    std::vector<Components> partials(1);
    std::vector<bool> line_breaks(1, false);
    for (const ComplexSelectorComponent& component : x.components) {
      if (component.is_combinator()) {
        for (Components& partial : partials) partial.push_back(component);
        continue;
      }
      std::optional<ComplexSelectors> replacement = TOVIN_TRY(resolve_compound(component.compound()));
      if (!replacement) {
        for (Components& partial : partials) partial.push_back(component);
        continue;
      }
      std::vector<Components> next;
      std::vector<bool> next_breaks;
      next.reserve(partials.size() * replacement->size());
      next_breaks.reserve(partials.size() * replacement->size());
      for (size_t i = 0; i < partials.size(); ++i) {
        for (const ComplexSelector& r : *replacement) {
          Components joined;
          joined.reserve(partials[i].size() + r.components.size());
          joined.insert(joined.end(), partials[i].begin(), partials[i].end());
          joined.insert(joined.end(), r.components.begin(), r.components.end());
          next.push_back(std::move(joined));
          next_breaks.push_back(line_breaks[i] || r.line_break);
        }
      }
      partials = std::move(next);
      line_breaks = std::move(next_breaks);
    }
    ComplexSelectors resolved;
    resolved.reserve(partials.size());
    for (size_t i = 0; i < partials.size(); ++i) resolved.emplace_back(std::move(partials[i]), line_breaks[i]);
    return resolved;
  }

 private:
  // The complex selectors that replace compound K, or none when K needs no resolution.
  Result<std::optional<ComplexSelectors>> resolve_compound(const CompoundSelector& k) {
    std::span<const SimpleSelector> members = k.components();
    std::vector<SimpleSelector> rewritten;
    bool rewrites = false;
    for (const SimpleSelector& simple : members) {
      const Pseudo* pseudo = simple.if_pseudo();
      if (pseudo && pseudo->selector_contains_parent()) rewrites = true;
    }
    if (rewrites) {
      rewritten.reserve(members.size());
      for (const SimpleSelector& simple : members) {
        const Pseudo* pseudo = simple.if_pseudo();
        if (!pseudo || !pseudo->selector_contains_parent()) {
          rewritten.push_back(simple);
          continue;
        }
        SelectorList inner = TOVIN_TRY(resolve_inner(*pseudo->selector()));
        // Each resolution can nest the parent's pseudos inside the rule's; past the limit the
        // selector could never be written, and deeper ones would only cost stack.
        if (inner.nesting_depth() >= kMaxSelectorNesting) return SassError::from_text("Nesting too deep.", list_span_);
        rewritten.push_back(Pseudo(*pseudo).with_selector(std::move(inner)));
      }
      members = rewritten;
    }

    if (members.empty() || members.front().kind() != SimpleSelector::Kind::Parent) {
      if (!rewrites) return std::optional<ComplexSelectors>();
      ComplexSelectors one;
      one.emplace_back(Components{CompoundSelector(std::move(rewritten))}, false);
      return std::optional(std::move(one));
    }

    const std::optional<InternedString>& suffix = members.front().as_parent().suffix;
    if (members.size() == 1 && !suffix) return std::optional(parent_.components);

    ComplexSelectors resolved;
    resolved.reserve(parent_.components.size());
    for (const ComplexSelector& p : parent_.components) {
      if (p.components.empty() || p.components.back().is_combinator()) {
        std::string text;
        TOVIN_TRY(p.write(text, list_span_));
        return quoted_error("Parent ", text, " is incompatible with this selector.", list_span_);
      }
      const SimpleSelectorSpan last = p.components.back().compound().components();
      PartScratch<SimpleSelector> simples(last.size() + members.size() - 1);
      simples.append(last);
      if (suffix) {
        if (last.empty()) {
          std::string text;
          TOVIN_TRY(p.components.back().compound().write(text, parent_.span));
          return quoted_error("Invalid parent selector ", text, "", parent_.span);
        }
        simples.view().back() = TOVIN_TRY(with_suffix(last.back(), *suffix, parent_.span));
      }
      simples.append(members.subspan(1));

      const ComplexSelectorComponent merged(CompoundSelector::moved_from(simples.view()));
      const std::span<const ComplexSelectorComponent> parent_components = p.components;
      resolved.emplace_back(joined_components(parent_components.first(parent_components.size() - 1),
                                              std::span<const ComplexSelectorComponent>(&merged, 1)),
                            p.line_break);
    }
    return std::optional(std::move(resolved));
  }

  // The selector of a pseudo, resolved without an implicit parent. Only parsed text holds "&",
  // so this recursion is as deep as a parse allows; the guard keeps it so for any input.
  Result<SelectorList> resolve_inner(const SelectorList& list) {
    if (depth_ >= SelectorParser::kMaxNestingDepth) return SassError::from_text("Nesting too deep.", list_span_);
    return resolve_list(list, parent_, false, depth_ + 1, shortcuts_);
  }

  const SelectorList& parent_;
  SourceSpan list_span_;
  uint32_t depth_;
  bool shortcuts_;
};

// The first selector of every group in group order, then the second of every group that has
// one, and so on.
std::vector<ComplexSelector> interleave(std::vector<ComplexSelectors> groups) {
  size_t total = 0;
  std::vector<size_t> active;
  for (size_t i = 0; i < groups.size(); ++i) {
    total += groups[i].size();
    if (!groups[i].empty()) active.push_back(i);
  }
  std::vector<ComplexSelector> out;
  out.reserve(total);
  for (size_t round = 0; !active.empty(); ++round) {
    size_t kept = 0;
    for (size_t g : active) {
      out.push_back(std::move(groups[g][round]));
      if (round + 1 < groups[g].size()) active[kept++] = g;
    }
    active.resize(kept);
  }
  return out;
}

// The complex selectors that replace X: its resolution when it holds "&", else X joined to
// every parent selector as a descendant, or X alone without an implicit parent.
Result<ComplexSelectors> resolve_one(ParentResolver& resolver, ComplexSelector& x, const SelectorList& parent,
                                     bool implicit_parent) {
  if (x.contains_parent_selector()) return resolver.resolve_complex(x);
  ComplexSelectors group;
  if (!implicit_parent) {
    group.push_back(std::move(x));
    return group;
  }
  group.reserve(parent.components.size());
  // The parent's components extended by X's share the parent's block when they can (see
  // ComplexComponents), so that rules nested n deep hold n compounds, not n squared.
  for (const ComplexSelector& p : parent.components) {
    group.emplace_back(p.components.extended(x.components), x.line_break || p.line_break);
  }
  return group;
}

Result<SelectorList> resolve_list(SelectorList list, const SelectorList& parent, bool implicit_parent,
                                  uint32_t depth, bool shortcuts) {
  ParentResolver resolver(parent, list.span, depth, shortcuts);
  // One complex selector, the usual case: its replacements are the list, with nothing to
  // interleave.
  if (shortcuts && list.components.size() == 1) {
    ComplexSelector& x = list.components.front();
    if (!implicit_parent && !x.contains_parent_selector()) return list;
    return SelectorList{TOVIN_TRY(resolve_one(resolver, x, parent, implicit_parent)), list.span};
  }
  std::vector<ComplexSelectors> groups;
  groups.reserve(list.components.size());
  for (ComplexSelector& x : list.components) {
    groups.push_back(TOVIN_TRY(resolve_one(resolver, x, parent, implicit_parent)));
  }
  return SelectorList{interleave(std::move(groups)), list.span};
}

}  // namespace

bool ComplexSelector::contains_parent_selector() const {
  for (const ComplexSelectorComponent& component : components) {
    for (const SimpleSelector& simple : component.compound().components()) {
      if (simple.kind() == SimpleSelector::Kind::Parent) return true;
      const Pseudo* pseudo = simple.if_pseudo();
      if (pseudo && pseudo->selector_contains_parent()) return true;
    }
  }
  return false;
}

bool SelectorList::contains_parent_selector() const {
  for (const ComplexSelector& complex : components) {
    if (complex.contains_parent_selector()) return true;
  }
  return false;
}

Result<SelectorList> SelectorList::resolve_parent_selectors(const SelectorList* parent, bool implicit_parent) && {
  if (!parent) {
    if (contains_parent_selector()) {
      return SassError::from_text("Top-level selectors may not contain the parent selector \"&\".", span);
    }
    return std::move(*this);
  }
  return resolve_list(std::move(*this), *parent, implicit_parent, 0, shortcuts_on());
}

Result<SelectorList> resolve_parent_selectors_in_general(SelectorList list, const SelectorList* parent,
                                                         bool implicit_parent) {
  if (!parent) return std::move(list).resolve_parent_selectors(nullptr, implicit_parent);
  return resolve_list(std::move(list), *parent, implicit_parent, 0, /*shortcuts=*/false);
}

Result<SelectorList> SelectorList::resolve_parent_selectors_copy(const SelectorList& parent,
                                                                 bool implicit_parent) const {
  return SelectorList(*this).resolve_parent_selectors(parent.components.empty() ? nullptr : &parent,
                                                      implicit_parent);
}

}  // namespace tovin
