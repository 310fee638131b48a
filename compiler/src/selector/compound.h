#pragma once
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "error/result.h"
#include "selector/forward.h"
#include "selector/simple.h"
#include "utils/rc.h"
#include "utils/small_block_pool.h"

namespace tovin {

// Simple selectors written without whitespace between them, such as "a.b:hover".
//
// The list is immutable and shared: copying a compound (which the extension and weave steps do
// a great deal) costs one increment. Build a new compound to change it.
class CompoundSelector {
 public:
  CompoundSelector() = default;
  explicit CompoundSelector(std::vector<SimpleSelector> components);

  const std::vector<SimpleSelector>& components() const { return data_ ? data_->components : no_components(); }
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
  struct Data : PooledRcObject {
    explicit Data(std::vector<SimpleSelector> c) : components(std::move(c)) {}
    std::vector<SimpleSelector> components;
  };
  static const std::vector<SimpleSelector>& no_components();

  Rc<const Data> data_;
};

}  // namespace tovin
