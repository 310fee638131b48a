/*
 * Builds, hashes, weighs and prints a compound, each by one pass over its shared list of simple
 * selectors in written order.
 */
#include "selector/compound.h"

#include <cstddef>

#include "selector/selector_hash.h"

namespace tovin {

CompoundSelector::CompoundSelector(std::vector<SimpleSelector> components) : data_(Data::make(components)) {}

CompoundSelector CompoundSelector::moved_from(std::span<SimpleSelector> simples) {
  return CompoundSelector(Data::make(simples));
}

void CompoundSelector::hash(SelectorHasher& hasher) const {
  const SimpleSelectorSpan simples = components();
  // The count keeps compounds added to one hasher apart: without it "a.b" then ".c" would feed the
  // same members as "a" then ".b.c".
  hasher.add(simples.size());
  for (const SimpleSelector& simple : simples) simple.hash(hasher);
}

Specificity CompoundSelector::specificity() const {
  Specificity sum;
  for (const SimpleSelector& simple : components()) sum = sum + simple.specificity();
  return sum;
}

Status CompoundSelector::write(std::string& out, SourceSpan error_span) const {
  // The caller's string may already hold text, so only growth past this point tells whether a
  // member wrote anything.
  size_t start = out.size();
  for (const SimpleSelector& simple : components()) TOVIN_TRY(simple.write(out, error_span));
  // A ":not" of an invisible list writes nothing; a compound of nothing else still matches.
  if (out.size() == start) out += '*';
  return ok_status();
}

void CompoundSelector::write_debug(std::string& out) const {
  out += "CompoundSelector { components: [";
  bool first = true;
  for (const SimpleSelector& simple : components()) {
    if (!first) out += ", ";
    first = false;
    simple.write_debug(out);
  }
  out += "] }";
}

}  // namespace tovin
