#pragma once
// Complex selectors: compounds joined by combinators.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "error/result.h"
#include "selector/compound.h"
#include "utils/prefix_shared_array.h"

namespace tovin {

// The combinators other than the descendant one, which is not a value: two compounds next to
// each other are joined by whitespace.
enum class Combinator : uint8_t {
  NextSibling,       // +
  Child,             // >
  FollowingSibling,  // ~
};

void write_combinator(std::string& out, Combinator combinator);

// A combinator or a compound selector.
class ComplexSelectorComponent {
 public:
  ComplexSelectorComponent(Combinator combinator) : combinator_(combinator), is_combinator_(true) {}
  ComplexSelectorComponent(CompoundSelector compound) : compound_(std::move(compound)) {}

  bool is_combinator() const { return is_combinator_; }
  bool is_compound() const { return !is_combinator_; }
  // The combinator; NextSibling for a compound.
  Combinator combinator() const { return combinator_; }
  // The compound; empty for a combinator.
  const CompoundSelector& compound() const { return compound_; }

  bool equals(const ComplexSelectorComponent& other) const;
  friend bool operator==(const ComplexSelectorComponent& a, const ComplexSelectorComponent& b) {
    return a.equals(b);
  }
  void hash(SelectorHasher& hasher) const;

  Status write(std::string& out, SourceSpan error_span = {}) const;
  void write_debug(std::string& out) const;

 private:
  CompoundSelector compound_;
  Combinator combinator_ = Combinator::NextSibling;
  bool is_combinator_ = false;
};

// The components of a complex selector: an immutable list shared by every copy, so that copying
// a complex selector (which extending does for every extender it records or places) costs one
// increment. Build a new list to change it. A list made by extending another (a nested rule's
// selector, its parent's with its own compounds after them) may share the other's block (see
// PrefixSharedArray), so that rules nested n deep hold n compounds, not n squared.
class ComplexComponents {
 public:
  ComplexComponents() = default;
  ComplexComponents(std::vector<ComplexSelectorComponent> components);  // NOLINT: a list is its components
  ComplexComponents(std::initializer_list<ComplexSelectorComponent> components)
      : ComplexComponents(std::vector<ComplexSelectorComponent>(components)) {}
  // A list of `components`, which are moved out.
  static ComplexComponents moved_from(std::span<ComplexSelectorComponent> components);
  // This list, then `more`.
  ComplexComponents extended(std::span<const ComplexSelectorComponent> more) const {
    return ComplexComponents(items_.extended(more));
  }

  const ComplexSelectorComponent* data() const { return items_.data(); }
  size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  const ComplexSelectorComponent* begin() const { return data(); }
  const ComplexSelectorComponent* end() const { return data() + size(); }
  const ComplexSelectorComponent& operator[](size_t i) const { return data()[i]; }
  const ComplexSelectorComponent& front() const { return data()[0]; }
  const ComplexSelectorComponent& back() const { return data()[size() - 1]; }

  operator std::span<const ComplexSelectorComponent>() const { return {data(), size()}; }
  // A copy of the list, to build a changed one from.
  explicit operator std::vector<ComplexSelectorComponent>() const { return std::vector<ComplexSelectorComponent>(begin(), end()); }

  // Identity of the shared list: equal identities mean equal lists.
  const void* identity() const { return items_.identity(); }

 private:
  using Items = PrefixSharedArray<ComplexSelectorComponent>;

  explicit ComplexComponents(Items items) : items_(std::move(items)) {}

  Items items_;
};

// Compound selectors joined by combinators. Any sequence is representable: leading, trailing and
// consecutive combinators occur (a nested rule may begin with ">").
//
// Every construction draws a new `unique_id` from the process-wide counter; a copy keeps it.
class ComplexSelector {
 public:
  explicit ComplexSelector(ComplexComponents components, bool line_break = false);

  ComplexComponents components;
  // A line break followed the comma before this selector in the source.
  bool line_break;

  uint32_t unique_id() const { return unique_id_; }

  // Same components; ids and line breaks are ignored.
  bool equals(const ComplexSelector& other) const;
  friend bool operator==(const ComplexSelector& a, const ComplexSelector& b) { return a.equals(b); }
  void hash(SelectorHasher& hasher) const;

  // The member-wise sum over the compounds.
  Specificity specificity() const;

  // Whether the components c1 match every element that c2 matches. Lists that end in a
  // combinator are neither superselectors nor subselectors.
  static bool is_superselector(std::span<const ComplexSelectorComponent> c1,
                               std::span<const ComplexSelectorComponent> c2);
  bool is_superselector(const ComplexSelector& other) const {
    return is_superselector(components, other.components);
  }

  // Some compound holds "&", directly or inside a selector pseudo.
  bool contains_parent_selector() const;

  // Some compound holds a placeholder, or a pseudo other than "not" whose selector is invisible.
  // A parent selector met on the way fails at `error_span`.
  Result<bool> is_invisible(SourceSpan error_span = {}) const;
  Visibility visibility() const;

  // The components with one space between any two.
  Status write(std::string& out, SourceSpan error_span = {}) const;
  void write_debug(std::string& out) const;

 private:
  uint32_t unique_id_;
};

// The next id of the process-wide counter of complex selectors: 0 first, never reset.
uint32_t next_complex_selector_id();

}  // namespace tovin
