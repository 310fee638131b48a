#include "selector/extend/written_weight.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

#include "selector/list.h"
#include "selector/pseudo.h"

namespace tovin {
namespace {

template <class F>
void for_each_top_simple(std::span<const ComplexSelectorComponent> components, F&& f) {
  for (const ComplexSelectorComponent& component : components) {
    for (const SimpleSelector& simple : component.compound().components()) f(simple);
  }
}

// Calls `f` with every simple selector of `list`, not going into pseudo arguments.
template <class F>
void for_each_top_simple(const SelectorList& list, F&& f) {
  for (const ComplexSelector& complex : list.components) for_each_top_simple(complex.components, f);
}

const SelectorList* argument_of(const SimpleSelector& simple) {
  const Pseudo* pseudo = simple.if_pseudo();
  return pseudo ? pseudo->selector() : nullptr;
}

// The weight of the simple selectors `for_each` gives, each with its argument list's.
template <class ForEach>
uint64_t weigh(ForEach&& for_each, uint64_t cap) {
  // Arguments nest without bound, so the lists are weighed from a work list, each after the
  // arguments it holds; the common case holds none and costs no allocation.
  std::unordered_map<const SelectorList*, uint64_t> known;
  std::vector<std::pair<const SelectorList*, bool>> pending;
  for_each([&](const SimpleSelector& simple) {
    if (const SelectorList* inner = argument_of(simple)) pending.emplace_back(inner, false);
  });
  while (!pending.empty()) {
    auto& [current, arguments_pushed] = pending.back();
    if (known.contains(current)) {
      pending.pop_back();
      continue;
    }
    if (!arguments_pushed) {
      arguments_pushed = true;
      const SelectorList* of = current;
      for_each_top_simple(*of, [&](const SimpleSelector& simple) {
        const SelectorList* inner = argument_of(simple);
        if (inner && !known.contains(inner)) pending.emplace_back(inner, false);
      });
      continue;
    }
    uint64_t weight = 0;
    for_each_top_simple(*current, [&](const SimpleSelector& simple) {
      const SelectorList* inner = argument_of(simple);
      weight = std::min(cap, weight + 1 + (inner ? known.at(inner) : 0));
    });
    known.emplace(current, weight);
    pending.pop_back();
  }
  uint64_t weight = 0;
  for_each([&](const SimpleSelector& simple) {
    const SelectorList* inner = argument_of(simple);
    weight = std::min(cap, weight + 1 + (inner ? known.at(inner) : 0));
  });
  return weight;
}

}  // namespace

uint64_t written_weight(const SelectorList& list, uint64_t cap) {
  return weigh([&](auto&& f) { for_each_top_simple(list, f); }, cap);
}

uint64_t written_weight(std::span<const ComplexSelectorComponent> components, uint64_t cap) {
  return weigh([&](auto&& f) { for_each_top_simple(components, f); }, cap);
}

}  // namespace tovin
