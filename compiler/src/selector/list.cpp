/*
 * Answers questions about a whole selector list by walking its complex selectors in order, and
 * writes it as CSS or debug text. An empty list hashes as a bare count, counts as invisible, has
 * depth 0 and writes nothing.
 */
#include "selector/list.h"

#include <algorithm>

#include "selector/selector_hash.h"

namespace tovin {

// Leaves out the span, as equality does, so equal lists parsed from different places hash alike.
void SelectorList::hash(SelectorHasher& hasher) const {
  hasher.add(components.size());
  for (const ComplexSelector& complex : components) complex.hash(hasher);
}

// The first answer other than Invisible wins, so order decides between differing ones.
Visibility SelectorList::visibility() const {
  for (const ComplexSelector& complex : components) {
    Visibility v = complex.visibility();
    if (v != Visibility::Invisible) return v;
  }
  return Visibility::Invisible;
}

Result<bool> SelectorList::is_invisible() const {
  for (const ComplexSelector& complex : components) {
    if (!TOVIN_TRY(complex.is_invisible(span))) return false;
  }
  return true;
}

uint32_t SelectorList::nesting_depth() const {
  uint32_t deepest = 0;
  for (const ComplexSelector& complex : components) {
    for (const ComplexSelectorComponent& component : complex.components) {
      for (const SimpleSelector& simple : component.compound().components()) {
        if (const Pseudo* pseudo = simple.if_pseudo()) deepest = std::max(deepest, pseudo->nesting_depth());
      }
    }
  }
  return deepest;
}

Status SelectorList::write(std::string& out) const {
  bool first = true;
  for (const ComplexSelector& complex : components) {
    // Skipped before the separator is chosen, so an invisible first selector leaves no leading
    // comma: with a hidden, "a, b, c" gives "b, c".
    if (TOVIN_TRY(complex.is_invisible(span))) continue;
    if (!first) out += complex.line_break ? ",\n" : ", ";
    first = false;
    TOVIN_TRY(complex.write(out, span));
  }
  return ok_status();
}

void SelectorList::write_debug(std::string& out) const {
  out += "SelectorList { components: [";
  bool first = true;
  for (const ComplexSelector& complex : components) {
    if (!first) out += ", ";
    first = false;
    complex.write_debug(out);
  }
  out += "], span: ";
  span.write_debug(out);
  out += " }";
}

}  // namespace tovin
