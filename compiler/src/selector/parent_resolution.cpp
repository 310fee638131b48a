// Resolving "&" in a nested rule's selector against the selector of the rule around it.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "error/sass_error.h"
#include "selector/list.h"
#include "selector/selector_parser.h"

namespace tovin {
namespace {

using Components = std::vector<ComplexSelectorComponent>;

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
    std::string text(name.as_str());
    text += suffix.as_str();
    return InternedString::intern(std::move(text));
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

// Resolves a list against a parent; depth counts the selector pseudos already entered.
Result<SelectorList> resolve_list(SelectorList list, const SelectorList& parent, bool implicit_parent,
                                  uint32_t depth);

class ParentResolver {
 public:
  ParentResolver(const SelectorList& parent, SourceSpan list_span, uint32_t depth)
      : parent_(parent), list_span_(list_span), depth_(depth) {}

  // The complex selectors that replace X, which holds "&".
  Result<std::vector<ComplexSelector>> resolve_complex(const ComplexSelector& x) {
    std::vector<Components> partials(1);
    std::vector<bool> line_breaks(1, false);
    for (const ComplexSelectorComponent& component : x.components) {
      if (component.is_combinator()) {
        for (Components& partial : partials) partial.push_back(component);
        continue;
      }
      std::optional<std::vector<ComplexSelector>> replacement = TOVIN_TRY(resolve_compound(component.compound()));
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
    std::vector<ComplexSelector> resolved;
    resolved.reserve(partials.size());
    for (size_t i = 0; i < partials.size(); ++i) resolved.emplace_back(std::move(partials[i]), line_breaks[i]);
    return resolved;
  }

 private:
  // The complex selectors that replace compound K, or none when K needs no resolution.
  Result<std::optional<std::vector<ComplexSelector>>> resolve_compound(const CompoundSelector& k) {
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
      if (!rewrites) return std::optional<std::vector<ComplexSelector>>();
      std::vector<ComplexSelector> one;
      one.emplace_back(Components{CompoundSelector(std::move(rewritten))}, false);
      return std::optional(std::move(one));
    }

    const std::optional<InternedString>& suffix = members.front().as_parent().suffix;
    if (members.size() == 1 && !suffix) return std::optional(parent_.components);

    std::vector<ComplexSelector> resolved;
    resolved.reserve(parent_.components.size());
    for (const ComplexSelector& p : parent_.components) {
      if (p.components.empty() || p.components.back().is_combinator()) {
        std::string text;
        TOVIN_TRY(p.write(text, list_span_));
        return quoted_error("Parent ", text, " is incompatible with this selector.", list_span_);
      }
      const SimpleSelectorSpan last = p.components.back().compound().components();
      std::vector<SimpleSelector> simples;
      simples.reserve(last.size() + members.size() - 1);
      simples.insert(simples.end(), last.begin(), last.end());
      if (suffix) {
        if (simples.empty()) {
          std::string text;
          TOVIN_TRY(p.components.back().compound().write(text, parent_.span));
          return quoted_error("Invalid parent selector ", text, "", parent_.span);
        }
        simples.back() = TOVIN_TRY(with_suffix(simples.back(), *suffix, parent_.span));
      }
      simples.insert(simples.end(), members.begin() + 1, members.end());

      Components components;
      components.reserve(p.components.size());
      components.insert(components.end(), p.components.begin(), p.components.end() - 1);
      components.emplace_back(CompoundSelector(std::move(simples)));
      resolved.emplace_back(std::move(components), p.line_break);
    }
    return std::optional(std::move(resolved));
  }

  // The selector of a pseudo, resolved without an implicit parent. Only parsed text holds "&",
  // so this recursion is as deep as a parse allows; the guard keeps it so for any input.
  Result<SelectorList> resolve_inner(const SelectorList& list) {
    if (depth_ >= SelectorParser::kMaxNestingDepth) return SassError::from_text("Nesting too deep.", list_span_);
    return resolve_list(list, parent_, false, depth_ + 1);
  }

  const SelectorList& parent_;
  SourceSpan list_span_;
  uint32_t depth_;
};

// The first selector of every group in group order, then the second of every group that has
// one, and so on.
std::vector<ComplexSelector> interleave(std::vector<std::vector<ComplexSelector>> groups) {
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

Result<SelectorList> resolve_list(SelectorList list, const SelectorList& parent, bool implicit_parent,
                                  uint32_t depth) {
  ParentResolver resolver(parent, list.span, depth);
  std::vector<std::vector<ComplexSelector>> groups;
  groups.reserve(list.components.size());
  for (ComplexSelector& x : list.components) {
    std::vector<ComplexSelector>& group = groups.emplace_back();
    if (x.contains_parent_selector()) {
      group = TOVIN_TRY(resolver.resolve_complex(x));
    } else if (!implicit_parent) {
      group.push_back(std::move(x));
    } else {
      group.reserve(parent.components.size());
      for (const ComplexSelector& p : parent.components) {
        Components joined;
        joined.reserve(p.components.size() + x.components.size());
        joined.insert(joined.end(), p.components.begin(), p.components.end());
        joined.insert(joined.end(), x.components.begin(), x.components.end());
        group.emplace_back(std::move(joined), x.line_break || p.line_break);
      }
    }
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
  return resolve_list(std::move(*this), *parent, implicit_parent, 0);
}

Result<SelectorList> SelectorList::resolve_parent_selectors_copy(const SelectorList& parent,
                                                                 bool implicit_parent) const {
  return SelectorList(*this).resolve_parent_selectors(parent.components.empty() ? nullptr : &parent,
                                                      implicit_parent);
}

}  // namespace tovin
