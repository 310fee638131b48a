// Unification of complex selectors and the weave that merges their ancestor sequences.
//
// unify_complex weaves, and the weave unifies pairs of groups that share an id or
// pseudo-element, so the two recurse into each other on ever smaller pieces of the input.
// Hostile selectors (long chains that keep sharing an id) could still make that recursion as
// deep as the selector is long, so past kMaxDepth levels a unification answers "cannot be
// written", which only keeps two groups apart that could have been merged.
//
// Nothing else here recurses: the final-combinator merge and the path expansion are loops.
#include "selector/extend/weave.h"

#include <algorithm>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

#include "parse/names.h"
#include "selector/extend/extend_budget.h"
#include "selector/extend/written_weight.h"
#include "selector/list.h"
#include "selector/superselector.h"

namespace tovin {
namespace {

using Queue = std::deque<ComplexSelectorComponent>;
using Group = ComponentList;
using Choice = std::vector<ComponentList>;  // options

ComponentList combinators_as_components(const std::vector<Combinator>& combinators) {
  return ComponentList(combinators.begin(), combinators.end());
}

// The classic table method. test(a[i], b[j]) gives the element to keep or none; ties in the
// backtrack step towards the earlier element of a.
template <class A, class B, class T, class Test>
std::vector<T> longest_common_subsequence(const std::vector<A>& a, const std::vector<B>& b, Test&& test) {
  const size_t rows = a.size();
  const size_t cols = b.size();
  std::vector<uint32_t> lengths((rows + 1) * (cols + 1), 0);
  std::vector<std::optional<T>> selections(rows * cols);
  auto length = [&](size_t i, size_t j) -> uint32_t& { return lengths[i * (cols + 1) + j]; };
  for (size_t i = 0; i < rows; ++i) {
    for (size_t j = 0; j < cols; ++j) {
      std::optional<T>& s = selections[i * cols + j];
      s = test(a[i], b[j]);
      length(i + 1, j + 1) = s ? length(i, j) + 1 : std::max(length(i + 1, j), length(i, j + 1));
    }
  }
  std::vector<T> reversed;
  size_t i = rows;
  size_t j = cols;
  // (i, j) here stands for the cell (i - 1, j - 1) of the backtrack.
  while (i > 0 && j > 0) {
    std::optional<T>& s = selections[(i - 1) * cols + (j - 1)];
    if (s) {
      reversed.push_back(std::move(*s));
      --i;
      --j;
    } else if (length(i, j - 1) > length(i - 1, j)) {
      --j;
    } else {
      --i;
    }
  }
  std::reverse(reversed.begin(), reversed.end());
  return reversed;
}

std::vector<Combinator> common_combinators(const std::vector<Combinator>& a, const std::vector<Combinator>& b) {
  return longest_common_subsequence<Combinator, Combinator, Combinator>(
      a, b, [](Combinator x, Combinator y) { return x == y ? std::optional(x) : std::nullopt; });
}

// The leading combinators of both queues, when one sequence contains the other.
std::optional<std::vector<Combinator>> merge_initial_combinators(Queue& q1, Queue& q2) {
  std::vector<Combinator> c1;
  while (!q1.empty() && q1.front().is_combinator()) {
    c1.push_back(q1.front().combinator());
    q1.pop_front();
  }
  std::vector<Combinator> c2;
  while (!q2.empty() && q2.front().is_combinator()) {
    c2.push_back(q2.front().combinator());
    q2.pop_front();
  }
  std::vector<Combinator> common = common_combinators(c1, c2);
  if (common == c1) return c2;
  if (common == c2) return c1;
  return std::nullopt;
}

bool ends_with_combinator(const Queue& q) { return !q.empty() && q.back().is_combinator(); }

// The trailing combinators (and the compounds they follow) of both queues as choices, in
// selector order.
std::optional<std::vector<Choice>> merge_final_combinators(Queue& q1, Queue& q2) {
  std::vector<Choice> reversed;  // the choice found last comes first
  auto finish = [&]() {
    std::reverse(reversed.begin(), reversed.end());
    return std::optional(std::move(reversed));
  };
  auto take_compound = [](Queue& q) -> std::optional<CompoundSelector> {
    if (q.empty() || !q.back().is_compound()) return std::nullopt;
    CompoundSelector compound = q.back().compound();
    q.pop_back();
    return compound;
  };
  auto superselector = [](const CompoundSelector& a, const CompoundSelector& b) {
    return CompoundSelector::is_superselector(a, b);
  };

  while (ends_with_combinator(q1) || ends_with_combinator(q2)) {
    std::vector<Combinator> c1;  // last combinator first
    while (ends_with_combinator(q1)) {
      c1.push_back(q1.back().combinator());
      q1.pop_back();
    }
    std::vector<Combinator> c2;
    while (ends_with_combinator(q2)) {
      c2.push_back(q2.back().combinator());
      q2.pop_back();
    }

    if (c1.size() > 1 || c2.size() > 1) {
      std::vector<Combinator> common = common_combinators(c1, c2);
      const std::vector<Combinator>* longer = nullptr;
      if (common == c1) {
        longer = &c2;
      } else if (common == c2) {
        longer = &c1;
      } else {
        return std::nullopt;
      }
      std::vector<Combinator> in_order(longer->rbegin(), longer->rend());
      reversed.push_back(Choice{combinators_as_components(in_order)});
      return finish();
    }

    if (!c1.empty() && !c2.empty()) {
      // A trailing combinator with no compound before it (a list of combinators only) has
      // nothing to merge: no selector can be written.
      std::optional<CompoundSelector> compound1 = take_compound(q1);
      std::optional<CompoundSelector> compound2 = take_compound(q2);
      if (!compound1 || !compound2) return std::nullopt;
      Combinator k1 = c1[0];
      Combinator k2 = c2[0];
      constexpr Combinator kFollowing = Combinator::FollowingSibling;
      constexpr Combinator kNext = Combinator::NextSibling;
      constexpr Combinator kChild = Combinator::Child;
      Choice choice;
      if (k1 == kFollowing && k2 == kFollowing) {
        if (superselector(*compound1, *compound2)) {
          choice.push_back({*compound2, kFollowing});
        } else if (superselector(*compound2, *compound1)) {
          choice.push_back({*compound1, kFollowing});
        } else {
          choice.push_back({*compound1, kFollowing, *compound2, kFollowing});
          choice.push_back({*compound2, kFollowing, *compound1, kFollowing});
          if (auto u = CompoundSelector::unify(*compound1, *compound2)) choice.push_back({*u, kFollowing});
        }
      } else if ((k1 == kFollowing && k2 == kNext) || (k1 == kNext && k2 == kFollowing)) {
        const CompoundSelector& following = k1 == kFollowing ? *compound1 : *compound2;
        const CompoundSelector& next = k1 == kFollowing ? *compound2 : *compound1;
        if (superselector(following, next)) {
          choice.push_back({next, kNext});
        } else {
          choice.push_back({following, kFollowing, next, kNext});
          if (auto u = CompoundSelector::unify(*compound1, *compound2)) choice.push_back({*u, kNext});
        }
      } else if (k1 == kChild && k2 != kChild) {
        choice.push_back({*compound2, k2});
        q1.push_back(*compound1);
        q1.push_back(kChild);
      } else if (k1 != kChild && k2 == kChild) {
        choice.push_back({*compound1, k1});
        q2.push_back(*compound2);
        q2.push_back(kChild);
      } else {
        // "+ +" or "> >": one compound in that position.
        std::optional<CompoundSelector> u = CompoundSelector::unify(*compound1, *compound2);
        if (!u) return std::nullopt;
        choice.push_back({*u, k1});
      }
      reversed.push_back(std::move(choice));
      continue;
    }

    // Only one queue ends in a combinator.
    bool first = !c1.empty();
    Queue& with = first ? q1 : q2;
    Queue& without = first ? q2 : q1;
    Combinator k = first ? c1[0] : c2[0];
    if (k == Combinator::Child && !without.empty() && !with.empty() && without.back().is_compound() &&
        with.back().is_compound() && superselector(without.back().compound(), with.back().compound())) {
      without.pop_back();
    }
    if (with.empty()) return std::nullopt;
    ComplexSelectorComponent last = with.back();
    with.pop_back();
    reversed.push_back(Choice{ComponentList{std::move(last), k}});
  }
  return finish();
}

// Takes a leading compound holding ":root" off the queue.
std::optional<CompoundSelector> first_if_root(Queue& q) {
  if (q.empty() || !q.front().is_compound()) return std::nullopt;
  const CompoundSelector& compound = q.front().compound();
  for (const SimpleSelector& simple : compound.components()) {
    const Pseudo* pseudo = simple.if_pseudo();
    if (pseudo && pseudo->is_class && strip_vendor_prefix(pseudo->name.as_str()) == "root") {
      CompoundSelector root = compound;
      q.pop_front();
      return root;
    }
  }
  return std::nullopt;
}

// Runs of components holding one compound each, unless combinators join several.
std::deque<Group> split_into_groups(const Queue& components) {
  std::deque<Group> groups;
  for (const ComplexSelectorComponent& component : components) {
    if (groups.empty() || !(component.is_combinator() || groups.back().back().is_combinator())) {
      groups.emplace_back();
    }
    groups.back().push_back(component);
  }
  return groups;
}

void append(ComponentList& to, const ComponentList& from) { to.insert(to.end(), from.begin(), from.end()); }

// Groups off the front of each queue until `done` holds, in both orders when both gave some.
template <class Done>
Choice chunk_orders(std::deque<Group>& q1, std::deque<Group>& q2, Done&& done) {
  auto chunk = [&](std::deque<Group>& q) {
    ComponentList flat;
    while (!done(q)) {
      append(flat, q.front());
      q.pop_front();
    }
    return flat;
  };
  ComponentList chunk1 = chunk(q1);
  ComponentList chunk2 = chunk(q2);
  if (chunk1.empty() && chunk2.empty()) return {};
  if (chunk1.empty()) return {std::move(chunk2)};
  if (chunk2.empty()) return {std::move(chunk1)};
  ComponentList one_two = chunk1;
  append(one_two, chunk2);
  ComponentList two_one = std::move(chunk2);
  append(two_one, chunk1);
  return {std::move(one_two), std::move(two_one)};
}

// Charges `units` of work to `budget`, if any; false once it is spent.
bool charge(ExtendBudget* budget, uint64_t units) { return !budget || budget->charge(units); }

// Every way of taking one option from each choice, the first choice varying fastest, each path
// flattened into one list. Each list built is charged to `budget`; once it is spent the paths
// are partial.
std::vector<ComponentList> expand_paths(const std::vector<Choice>& choices, ExtendBudget* budget) {
  std::vector<ComponentList> paths(1);
  for (const Choice& choice : choices) {
    std::vector<ComponentList> next;
    next.reserve(choice.size() * paths.size());
    for (const ComponentList& option : choice) {
      for (const ComponentList& path : paths) {
        if (!charge(budget, 1 + path.size() + option.size())) return next;
        ComponentList longer;
        longer.reserve(path.size() + option.size());
        append(longer, path);
        append(longer, option);
        next.push_back(std::move(longer));
      }
    }
    paths = std::move(next);
  }
  return paths;
}

bool shares_unique_simple(const Group& x, const Group& y) {
  for (const ComplexSelectorComponent& cx : x) {
    if (!cx.is_compound()) continue;
    for (const SimpleSelector& sx : cx.compound().components()) {
      if (!sx.is_unique()) continue;
      for (const ComplexSelectorComponent& cy : y) {
        if (!cy.is_compound()) continue;
        for (const SimpleSelector& sy : cy.compound().components()) {
          if (sy.is_unique() && sx.equals(sy)) return true;
        }
      }
    }
  }
  return false;
}

bool groups_equal(const Group& x, const Group& y) {
  if (x.size() != y.size()) return false;
  for (size_t i = 0; i < x.size(); ++i) {
    if (!x[i].equals(y[i])) return false;
  }
  return true;
}

class Weaver {
 public:
  static constexpr uint32_t kMaxDepth = 64;
  // The work of merging two parent sequences, beyond what grows with their lengths.
  static constexpr uint64_t kWeaveCost = 128;
  // The work of comparing two groups in the table (copies, a superselector test or two).
  static constexpr uint64_t kCellCost = 32;

  explicit Weaver(ExtendBudget* budget = nullptr) : budget_(budget) {}

  std::vector<ComponentList> weave(std::vector<ComponentList> complexes) {
    std::vector<ComponentList> prefixes;
    if (complexes.empty()) return prefixes;
    prefixes.push_back(std::move(complexes[0]));
    for (size_t i = 1; i < complexes.size(); ++i) {
      ComponentList& list = complexes[i];
      if (list.empty()) continue;
      ComplexSelectorComponent target = list.back();
      list.pop_back();
      if (list.empty()) {
        for (ComponentList& prefix : prefixes) prefix.push_back(target);
        continue;
      }
      std::vector<ComponentList> next;
      for (const ComponentList& prefix : prefixes) {
        if (!charge(budget_, 1 + prefix.size() + list.size())) break;
        std::optional<std::vector<ComponentList>> woven = weave_parents(prefix, list);
        if (!woven) continue;
        for (ComponentList& path : *woven) {
          path.push_back(target);
          next.push_back(std::move(path));
        }
      }
      prefixes = std::move(next);
    }
    return prefixes;
  }

  std::optional<std::vector<ComponentList>> unify_complex(std::vector<ComponentList> complexes) {
    if (complexes.size() == 1) return complexes;
    if (depth_ >= kMaxDepth) return std::nullopt;
    std::vector<SimpleSelector> base;
    for (size_t i = 0; i < complexes.size(); ++i) {
      const ComponentList& list = complexes[i];
      if (list.empty() || !list.back().is_compound()) return std::nullopt;
      if (!charge(budget_, 1 + list.size() + base.size())) return std::nullopt;
      if (i == 0) {
        base = list.back().compound().components();
        continue;
      }
      for (const SimpleSelector& simple : list.back().compound().components()) {
        std::optional<std::vector<SimpleSelector>> unified = SimpleSelector::unify(simple, std::move(base));
        if (!unified) return std::nullopt;
        base = std::move(*unified);
      }
    }
    for (ComponentList& list : complexes) list.pop_back();
    complexes.back().emplace_back(CompoundSelector(std::move(base)));
    ++depth_;
    std::vector<ComponentList> woven = weave(std::move(complexes));
    --depth_;
    return woven;
  }

 private:
  std::optional<std::vector<ComponentList>> weave_parents(const ComponentList& prefix, const ComponentList& parents) {
    Queue q1(prefix.begin(), prefix.end());
    Queue q2(parents.begin(), parents.end());

    std::optional<std::vector<Combinator>> initial = merge_initial_combinators(q1, q2);
    if (!initial) return std::nullopt;
    std::optional<std::vector<Choice>> final_choices = merge_final_combinators(q1, q2);
    if (!final_choices) return std::nullopt;

    std::optional<CompoundSelector> root1 = first_if_root(q1);
    std::optional<CompoundSelector> root2 = first_if_root(q2);
    if (root1 && root2) {
      std::optional<CompoundSelector> root = CompoundSelector::unify(*root1, *root2);
      if (!root) return std::nullopt;
      q1.emplace_front(*root);
      q2.emplace_front(std::move(*root));
    } else if (root1) {
      q2.emplace_front(std::move(*root1));
    } else if (root2) {
      q1.emplace_front(std::move(*root2));
    }

    std::deque<Group> groups1 = split_into_groups(q1);
    std::deque<Group> groups2 = split_into_groups(q2);
    // The table compares every group of one with every group of the other, each comparison
    // going over the components of both; the queues, groups and table cost tens of allocations.
    // Selector pseudos are compared through their arguments, so they weigh as written.
    const uint64_t cells = groups1.size() * groups2.size();
    const uint64_t weight1 = written_weight(prefix, ExtendBudget::kBaseWork);
    const uint64_t weight2 = written_weight(parents, ExtendBudget::kBaseWork);
    if (!charge(budget_, kWeaveCost + kCellCost * cells + weight1 * weight2)) return std::nullopt;
    std::vector<Group> common = longest_common_subsequence<Group, Group, Group>(
        std::vector<Group>(groups2.begin(), groups2.end()), std::vector<Group>(groups1.begin(), groups1.end()),
        [&](const Group& x, const Group& y) { return merge_groups(x, y); });

    std::vector<Choice> choices;
    choices.push_back(Choice{combinators_as_components(*initial)});
    for (Group& group : common) {
      choices.push_back(chunk_orders(groups1, groups2, [&](const std::deque<Group>& q) {
        return q.empty() || is_parent_superselector(q.front(), group);
      }));
      choices.push_back(Choice{group});
      if (!groups1.empty()) groups1.pop_front();
      if (!groups2.empty()) groups2.pop_front();
    }
    choices.push_back(chunk_orders(groups1, groups2, [](const std::deque<Group>& q) { return q.empty(); }));
    for (Choice& choice : *final_choices) choices.push_back(std::move(choice));

    std::erase_if(choices, [](const Choice& choice) { return choice.empty(); });
    if (budget_ && !budget_->spend_product(choices)) return std::nullopt;
    return expand_paths(choices, budget_);
  }

  // The one group that stands for both x (of the parents) and y (of the prefix), if any.
  std::optional<Group> merge_groups(const Group& x, const Group& y) {
    if (groups_equal(x, y)) return x;
    if (x.empty() || y.empty() || x.front().is_combinator() || y.front().is_combinator()) return std::nullopt;
    if (is_parent_superselector(x, y)) return y;
    if (is_parent_superselector(y, x)) return x;
    if (!shares_unique_simple(x, y)) return std::nullopt;
    std::optional<std::vector<ComponentList>> unified = unify_complex({x, y});
    if (!unified || unified->size() != 1) return std::nullopt;
    return std::move((*unified)[0]);
  }

  ExtendBudget* budget_;
  uint32_t depth_ = 0;
};

}  // namespace

std::optional<std::vector<ComponentList>> unify_complex(std::vector<ComponentList> complexes, ExtendBudget* budget) {
  Weaver weaver(budget);
  return weaver.unify_complex(std::move(complexes));
}

std::vector<ComponentList> weave(std::vector<ComponentList> complexes, ExtendBudget* budget) {
  Weaver weaver(budget);
  return weaver.weave(std::move(complexes));
}

std::vector<ComplexSelector> SelectorList::unify(const SelectorList& first, const SelectorList& second) {
  std::vector<ComplexSelector> unified;
  Weaver weaver;
  for (const ComplexSelector& c1 : first.components) {
    for (const ComplexSelector& c2 : second.components) {
      std::optional<std::vector<ComponentList>> lists = weaver.unify_complex({ComponentList(c1.components), ComponentList(c2.components)});
      if (!lists) continue;
      for (ComponentList& list : *lists) unified.emplace_back(std::move(list), false);
    }
  }
  return unified;
}

}  // namespace tovin
