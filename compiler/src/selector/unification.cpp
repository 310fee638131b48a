// Unifying simple selectors into compounds, and compounds with each other. Every step works on
// the compound's list in place, so adding n selectors costs n passes over one list.
#include <optional>
#include <utility>
#include <vector>

#include "selector/compound.h"

namespace tovin {
namespace {

using Simples = std::vector<SimpleSelector>;

bool is_universal_or_type(const SimpleSelector& simple) {
  return simple.kind() == SimpleSelector::Kind::Universal || simple.kind() == SimpleSelector::Kind::Type;
}

// A linear scan; callers use it to keep a selector that is already present from being added twice,
// so `.a` into `.a.b` changes nothing.
bool holds_equal(const Simples& compound, const SimpleSelector& simple) {
  for (const SimpleSelector& member : compound) {
    if (member.equals(simple)) return true;
  }
  return false;
}

bool is_pseudo_element(const SimpleSelector& simple) {
  const Pseudo* pseudo = simple.if_pseudo();
  return pseudo && !pseudo->is_class;
}

// Declared ahead because unify_with_lone_universal and unify_into call each other. The swap
// happens once: the second call passes a universal, and that branch doesn't swap again.
bool unify_into(const SimpleSelector& simple, Simples& compound);

// A lone universal selector in the compound: the universal is unified into [simple] instead.
bool unify_with_lone_universal(const SimpleSelector& simple, Simples& compound) {
  // With the roles swapped, the universal branch decides whether the universal survives: `*` with
  // `.a` leaves `.a`, while `ns|*` with `.a` gives `ns|*.a`.
  SimpleSelector universal = std::move(compound[0]);
  compound[0] = simple;
  return unify_into(universal, compound);
}

bool unify_generic_into(const SimpleSelector& simple, Simples& compound) {
  if (compound.size() == 1 && compound[0].kind() == SimpleSelector::Kind::Universal) {
    return unify_with_lone_universal(simple, compound);
  }
  if (holds_equal(compound, simple)) return true;
  // The new member goes before the first pseudo, so that pseudos stay at the end: `.b` into
  // `.a:hover` gives `.a.b:hover`. Without a pseudo it is appended.
  size_t at = 0;
  while (at < compound.size() && compound[at].kind() != SimpleSelector::Kind::Pseudo) ++at;
  compound.insert(compound.begin() + static_cast<ptrdiff_t>(at), simple);
  return true;
}

// The element part (the first member when it is a universal or type selector) unified with
// simple, which is one too.
bool unify_element_into(const SimpleSelector& simple, Simples& compound) {
  // The result takes over the front slot, so the compound keeps one element part and keeps it
  // first. On a conflict the compound is left unchanged.
  std::optional<SimpleSelector> unified = unify_universal_and_element(simple, compound[0]);
  if (!unified) return false;
  compound[0] = std::move(*unified);
  return true;
}

bool unify_into(const SimpleSelector& simple, Simples& compound) {
  switch (simple.kind()) {
    case SimpleSelector::Kind::Universal: {
      if (!compound.empty() && is_universal_or_type(compound[0])) return unify_element_into(simple, compound);
      Namespace::Kind ns = simple.as_universal().ns.kind;
      // A universal with no namespace or with `*|` adds no restriction to a compound that has
      // members, so it is dropped: `*` into `.a` leaves `.a`. Another namespace does restrict the
      // match and is kept at the front. In an empty compound the universal is stored either way,
      // or the result would have no members.
      if (ns != Namespace::Kind::Asterisk && ns != Namespace::Kind::None) {
        compound.insert(compound.begin(), simple);
      } else if (compound.empty()) {
        compound.push_back(simple);
      }
      return true;
    }
    case SimpleSelector::Kind::Type:
      if (!compound.empty() && is_universal_or_type(compound[0])) return unify_element_into(simple, compound);
      // An element name must come first in a compound, so `a` into `.b` gives `a.b`.
      compound.insert(compound.begin(), simple);
      return true;
    case SimpleSelector::Kind::Pseudo: {
      if (compound.size() == 1 && compound[0].kind() == SimpleSelector::Kind::Universal) {
        return unify_with_lone_universal(simple, compound);
      }
      // Must precede the pseudo-element check below: `::before` into `a::before` succeeds here as
      // a duplicate, where the loop would reject it as a second pseudo-element.
      if (holds_equal(compound, simple)) return true;
      // A pseudo-class goes after the other members and before the pseudo-element; a compound
      // holds one pseudo-element at most.
      bool element = is_pseudo_element(simple);
      for (size_t i = 0; i < compound.size(); ++i) {
        if (!is_pseudo_element(compound[i])) continue;
        // `::after` into `a::before` fails here, while `:hover` into `a::before` is inserted at
        // index 1 and gives `a:hover::before`.
        if (element) return false;
        compound.insert(compound.begin() + static_cast<ptrdiff_t>(i), simple);
        return true;
      }
      compound.push_back(simple);
      return true;
    }
    case SimpleSelector::Kind::Id:
      // One element can't have two different ids, so `#a` into `#b` has no result. An equal id
      // passes this loop and is then kept once by unify_generic_into.
      for (const SimpleSelector& member : compound) {
        if (member.kind() == SimpleSelector::Kind::Id && !member.equals(simple)) return false;
      }
      return unify_generic_into(simple, compound);
    case SimpleSelector::Kind::Placeholder:
    case SimpleSelector::Kind::Parent:
    case SimpleSelector::Kind::Class:
    case SimpleSelector::Kind::Attribute:
      return unify_generic_into(simple, compound);
  }
  return false;
}

}  // namespace

// The compound is taken by value and edited in place, so the caller gets either the finished list
// or nullopt, not a half-changed one.
std::optional<Simples> SimpleSelector::unify(const SimpleSelector& simple, Simples compound) {
  if (!unify_into(simple, compound)) return std::nullopt;
  return compound;
}

// Skips the rules tied to a kind: an id or pseudo-element passed here isn't checked for conflicts
// with the compound's own.
std::optional<Simples> SimpleSelector::unify_generic(const SimpleSelector& simple, Simples compound) {
  if (!unify_generic_into(simple, compound)) return std::nullopt;
  return compound;
}

// Namespace and name are settled separately, and each must agree or have one side that gives way.
// For `*|a` and `ns|*` the namespace comes from the second and the name from the first, giving
// `ns|a`.
std::optional<SimpleSelector> unify_universal_and_element(const SimpleSelector& a, const SimpleSelector& b) {
  struct Parts {
    Namespace ns;
    InternedString name;  // empty for a universal selector
  };
  auto parts = [](const SimpleSelector& s) -> std::optional<Parts> {
    if (s.kind() == SimpleSelector::Kind::Type) return Parts{s.as_type().name.ns, s.as_type().name.ident};
    if (s.kind() == SimpleSelector::Kind::Universal) return Parts{s.as_universal().ns, InternedString()};
    return std::nullopt;  // no caller passes another kind
  };
  std::optional<Parts> pa = parts(a);
  std::optional<Parts> pb = parts(b);
  if (!pa || !pb) return std::nullopt;

  Namespace ns;
  // Only `*|` gives way to another namespace. A missing prefix is not a wildcard here, so `a` and
  // `ns|a` don't unify.
  if (pa->ns.equals(pb->ns) || pb->ns.kind == Namespace::Kind::Asterisk) {
    ns = pa->ns;
  } else if (pa->ns.kind == Namespace::Kind::Asterisk) {
    ns = pb->ns;
  } else {
    return std::nullopt;
  }

  // A missing name may be a null handle or an empty string; the null test comes first so that
  // as_str isn't called on a null handle.
  auto is_empty = [](InternedString name) { return name.is_null() || name.as_str().empty(); };
  InternedString name;
  // An empty name comes from a universal selector and yields to the other side's name. Two
  // different element names, such as `a` and `b`, have no common match.
  if (pa->name == pb->name || is_empty(pb->name)) {
    name = pa->name;
  } else if (is_empty(pa->name) || pa->name.as_str() == "*") {
    name = pb->name;
  } else {
    return std::nullopt;
  }
  // Still empty only when neither side named an element: `*|*` and `ns|*` give the universal
  // `ns|*`.
  if (is_empty(name)) return SimpleSelector(UniversalSelector{ns});
  return SimpleSelector(TypeSelector{QualifiedName{name, ns}});
}

std::optional<CompoundSelector> CompoundSelector::unify(const CompoundSelector& self, const CompoundSelector& other) {
  // Starts from a copy of other and folds in self's members one by one, so other's members tend to
  // lead: self `.a` with other `.b` gives `.b.a`. The first conflict discards the copy.
  Simples working = other.components();
  for (const SimpleSelector& simple : self.components()) {
    if (!unify_into(simple, working)) return std::nullopt;
  }
  return CompoundSelector(std::move(working));
}

}  // namespace tovin
