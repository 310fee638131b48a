/*
 * Hashes, measures and prints complex selectors by walking their components in order, handing
 * compounds on to CompoundSelector and dealing with combinators here. The visibility scan stops at
 * the first simple selector that settles the answer, and is_invisible() turns its three-way result
 * into a yes, a no or an error. The process-wide id counter is the one piece of shared mutable
 * state; an id is drawn when a selector is built from components and plays no part in hashing.
 */
#include "selector/complex.h"

#include <atomic>
#include <cstddef>

#include "error/sass_error.h"
#include "selector/selector_hash.h"

namespace tovin {
namespace {

std::atomic<uint32_t> complex_selector_id_counter{0};

std::string_view combinator_name(Combinator combinator) {
  switch (combinator) {
    case Combinator::NextSibling: return "NextSibling";
    case Combinator::Child: return "Child";
    case Combinator::FollowingSibling: return "FollowingSibling";
  }
  return "";
}

}  // namespace

// The atomic add alone gives concurrent callers different ids; relaxed order promises nothing
// about other memory. The counter is 32 bits wide, so it wraps to 0 after 2^32 draws.
uint32_t next_complex_selector_id() { return complex_selector_id_counter.fetch_add(1, std::memory_order_relaxed); }

void write_combinator(std::string& out, Combinator combinator) {
  switch (combinator) {
    case Combinator::NextSibling:
      out += '+';
      return;
    case Combinator::Child:
      out += '>';
      return;
    case Combinator::FollowingSibling:
      out += '~';
      return;
  }
}

// --- Components ----------------------------------------------------------------------------

void ComplexSelectorComponent::hash(SelectorHasher& hasher) const {
  // The kind goes in first, to set a combinator's small number apart from what a compound adds.
  hasher.add(is_combinator_);
  if (is_combinator_) {
    hasher.add(static_cast<uint64_t>(combinator_));
  } else {
    compound_.hash(hasher);
  }
}

Status ComplexSelectorComponent::write(std::string& out, SourceSpan error_span) const {
  if (is_combinator_) {
    write_combinator(out, combinator_);
    return ok_status();
  }
  return compound_.write(out, error_span);
}

void ComplexSelectorComponent::write_debug(std::string& out) const {
  if (is_combinator_) {
    out += "Combinator(";
    out += combinator_name(combinator_);
  } else {
    out += "Compound(";
    compound_.write_debug(out);
  }
  out += ')';
}

// --- Component lists -----------------------------------------------------------------------

ComplexComponents::ComplexComponents(std::vector<ComplexSelectorComponent> components)
    : items_(Items::moved_from(components)) {}

ComplexComponents ComplexComponents::moved_from(std::span<ComplexSelectorComponent> components) {
  return ComplexComponents(Items::moved_from(components));
}

// --- Complex selectors ---------------------------------------------------------------------

ComplexSelector::ComplexSelector(ComplexComponents components, bool line_break)
    : components(std::move(components)), line_break(line_break), unique_id_(next_complex_selector_id()) {}

void ComplexSelector::hash(SelectorHasher& hasher) const {
  // The id and the line break stay out, because selectors that differ only in those are equal and
  // must hash alike.
  hasher.add(components.size());
  for (const ComplexSelectorComponent& component : components) component.hash(hasher);
}

Specificity ComplexSelector::specificity() const {
  Specificity sum;
  for (const ComplexSelectorComponent& component : components) {
    // Combinators add nothing, so "a > b" sums to the same as "a b".
    if (component.is_compound()) sum = sum + component.compound().specificity();
  }
  return sum;
}

// The first simple selector that is not plainly visible decides, in source order: "%a &" gives
// Invisible, while "& %a" gives ParentFound. A list of combinators alone, or an empty one, is
// Visible.
Visibility ComplexSelector::visibility() const {
  for (const ComplexSelectorComponent& component : components) {
    if (component.is_combinator()) continue;
    for (const SimpleSelector& simple : component.compound().components()) {
      switch (simple.kind()) {
        case SimpleSelector::Kind::Placeholder:
          return Visibility::Invisible;
        case SimpleSelector::Kind::Parent:
          return Visibility::ParentFound;
        case SimpleSelector::Kind::Pseudo: {
          const Pseudo& pseudo = simple.as_pseudo();
          // A "not" is passed over before its selector is looked at, so a placeholder or "&"
          // inside it does not change the result. This break leaves only the switch, and the loop
          // goes on with the next simple selector.
          if (!pseudo.has_selector() || pseudo.name.as_str() == "not") break;
          Visibility inner = pseudo.selector_visibility();
          if (inner != Visibility::Visible) return inner;
          break;
        }
        case SimpleSelector::Kind::Universal:
        case SimpleSelector::Kind::Type:
        case SimpleSelector::Kind::Id:
        case SimpleSelector::Kind::Class:
        case SimpleSelector::Kind::Attribute:
          break;
      }
    }
  }
  return Visibility::Visible;
}

Result<bool> ComplexSelector::is_invisible(SourceSpan error_span) const {
  switch (visibility()) {
    case Visibility::Visible:
      return false;
    case Visibility::Invisible:
      return true;
    case Visibility::ParentFound:
      // Leaves the switch for the error below, since neither true nor false would be right while a
      // "&" is unresolved.
      break;
  }
  return SassError::from_text(
      "internal error: entered unreachable code: parent selectors should be resolved at this point",
      error_span);
}

Status ComplexSelector::write(std::string& out, SourceSpan error_span) const {
  bool first = true;
  for (const ComplexSelectorComponent& component : components) {
    // A descendant join has no component of its own, so this space is all that writes it: two
    // compounds give "a b", and with a Child between them "a > b".
    if (!first) out += ' ';
    first = false;
    // A failure returns at once and leaves in `out` what the earlier components wrote.
    TOVIN_TRY(component.write(out, error_span));
  }
  return ok_status();
}

void ComplexSelector::write_debug(std::string& out) const {
  out += "ComplexSelector { components: [";
  bool first = true;
  for (const ComplexSelectorComponent& component : components) {
    if (!first) out += ", ";
    first = false;
    component.write_debug(out);
  }
  out += "], line_break: ";
  out += line_break ? "true" : "false";
  out += ", unique_id: ";
  out += std::to_string(unique_id_);
  out += " }";
}

}  // namespace tovin
