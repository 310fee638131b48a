#pragma once
// Compound selectors: simple selectors written without whitespace between them.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "error/result.h"
#include "selector/forward.h"
#include "selector/simple.h"
#include "utils/pooled_array.h"
#include "utils/rc.h"

namespace tovin {

// The simple selectors of a compound: a view of its shared list, valid while the compound is.
class SimpleSelectorSpan : public std::span<const SimpleSelector> {
 public:
  SimpleSelectorSpan() = default;
  SimpleSelectorSpan(const SimpleSelector* data, size_t size) : std::span<const SimpleSelector>(data, size) {}
  // A copy of the list, to build a changed compound from.
  operator std::vector<SimpleSelector>() const { return std::vector<SimpleSelector>(begin(), end()); }
};

// Simple selectors written without whitespace between them, such as "a.b:hover".
//
// The list is immutable and shared: copying a compound (which the extension and weave steps do
// a great deal) costs one increment. Build a new compound to change it. The list lives in one
// block with its count and reference count.
class CompoundSelector {
 public:
  CompoundSelector() = default;
  explicit CompoundSelector(std::vector<SimpleSelector> components);
  // A compound of `simples`, which are moved out.
  static CompoundSelector moved_from(std::span<SimpleSelector> simples);

  SimpleSelectorSpan components() const { return data_ ? SimpleSelectorSpan(data_->items(), data_->size()) : SimpleSelectorSpan(); }
  size_t size() const { return components().size(); }
  bool empty() const { return components().empty(); }

  bool equals(const CompoundSelector& other) const;
  friend bool operator==(const CompoundSelector& a, const CompoundSelector& b) { return a.equals(b); }
  void hash(SelectorHasher& hasher) const;

  // The member-wise sum over the simple selectors.
  Specificity specificity() const;

  // A compound matching what both match, or none. self's simple selectors are added to
  // other's one by one, so the order of the arguments decides the order of the output.
  static std::optional<CompoundSelector> unify(const CompoundSelector& self, const CompoundSelector& other);

  // Whether compound1 matches every element that compound2 matches, where parents are the
  // components written before compound2 (empty when there are none).
  static bool is_superselector(const CompoundSelector& compound1, const CompoundSelector& compound2,
                               std::span<const ComplexSelectorComponent> parents = {});

  // The simple selectors in order; "*" when none of them wrote anything.
  Status write(std::string& out, SourceSpan error_span = {}) const;
  void write_debug(std::string& out) const;

  // Identity of the shared list: equal identities mean equal compounds.
  const void* identity() const { return data_.identity(); }

 private:
  using Data = PooledArray<SimpleSelector>;

  explicit CompoundSelector(Rc<const Data> data) : data_(std::move(data)) {}

  Rc<const Data> data_;
};

}  // namespace tovin
