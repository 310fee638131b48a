/*
 * Builds selector values bottom up, without the parser: simple selectors go into a compound with
 * cp, compounds and combinators into a complex selector with cx, and complex selectors into a list
 * with sl. The builders of simple selectors all return SimpleSelector, so different kinds can
 * stand side by side in one cp call.
 */
#pragma once
// Short builders for selectors in tests: `cx({cp(cls("a")), Combinator::Child, cp(cls("b"))})`
// is the complex selector a > b.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "selector/list.h"

namespace tovin::selector_test {

inline InternedString nm(std::string_view text) { return InternedString::intern_view(text); }

inline SimpleSelector cls(std::string_view n) { return ClassSelector{nm(n)}; }
inline SimpleSelector id(std::string_view n) { return IdSelector{nm(n)}; }
inline SimpleSelector placeholder(std::string_view n) { return PlaceholderSelector{nm(n)}; }
inline SimpleSelector type(std::string_view n, Namespace ns = Namespace::none()) {
  return TypeSelector{QualifiedName{nm(n), ns}};
}
inline SimpleSelector universal(Namespace ns = Namespace::none()) { return UniversalSelector{ns}; }
// Without an argument this is a bare &; parent("-x") is & with that suffix, as in &-x.
inline SimpleSelector parent(std::optional<std::string_view> suffix = std::nullopt) {
  return ParentSelector{suffix ? std::optional(nm(*suffix)) : std::nullopt};
}
// The parameters follow another order than those of Attribute::make, which takes the value and
// modifier before the operator. With a name alone, the operator is Any and the value is empty.
inline SimpleSelector attr(std::string_view name, AttributeOp op = AttributeOp::Any, std::string value = "",
                           std::optional<uint32_t> modifier = std::nullopt, SourceSpan span = {},
                           Namespace ns = Namespace::none()) {
  return Rc<const Attribute>::make(QualifiedName{nm(name), ns}, std::move(value), modifier, op, span);
}

inline ComplexSelector cx(std::vector<ComplexSelectorComponent> components, bool line_break = false) {
  return ComplexSelector(std::move(components), line_break);
}
template <class... S>
CompoundSelector cp(S... simples) {
  // Each argument is converted separately and the written order is kept: cp(type("a"), cls("b"))
  // is a.b.
  return CompoundSelector(std::vector<SimpleSelector>{SimpleSelector(std::move(simples))...});
}
// A complex selector of one compound.
template <class... S>
ComplexSelector one(S... simples) {
  return cx({cp(std::move(simples)...)});
}
inline SelectorList sl(std::vector<ComplexSelector> complexes, SourceSpan span = {}) {
  return SelectorList{std::move(complexes), span};
}

// Pseudo-classes written with one colon and pseudo-elements written with two.
inline SimpleSelector pseudo(std::string_view name, std::optional<std::string> argument = std::nullopt) {
  return Pseudo(nm(name), true, true, std::move(argument), std::nullopt, SourceSpan());
}
// Carries a selector list, as in :not(.a), and can hold argument text beside it.
inline SimpleSelector pseudo_of(std::string_view name, SelectorList selector,
                                std::optional<std::string> argument = std::nullopt) {
  return Pseudo(nm(name), true, true, std::move(argument), std::move(selector), SourceSpan());
}
// The two false flags set this apart from pseudo, which passes true for both.
inline SimpleSelector element(std::string_view name) { return Pseudo(nm(name), false, false, SourceSpan()); }
inline SimpleSelector element_of(std::string_view name, SelectorList selector) {
  return Pseudo(nm(name), false, false, std::nullopt, std::move(selector), SourceSpan());
}

}  // namespace tovin::selector_test
