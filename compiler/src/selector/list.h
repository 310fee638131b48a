#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "error/result.h"
#include "error/source_span.h"
#include "selector/complex.h"

namespace tovin {

// A comma-separated selector.
struct SelectorList {
  std::vector<ComplexSelector> components;
  // The text it was parsed from; errors about the list are reported here.
  SourceSpan span;

  // Same complex selectors in order; the span is ignored.
  bool equals(const SelectorList& other) const;
  friend bool operator==(const SelectorList& a, const SelectorList& b) { return a.equals(b); }
  void hash(SelectorHasher& hasher) const;

  // Every complex selector is invisible (so also an empty list). A parent selector met on the
  // way fails at `span`.
  Result<bool> is_invisible() const;
  Visibility visibility() const;
  // The deepest nesting of selector pseudos in the list (0 when it holds none).
  uint32_t nesting_depth() const;

  // The visible complex selectors, each after "," and a line feed when it has a line break, else
  // after ", ".
  Status write(std::string& out) const;
  void write_debug(std::string& out) const;
};

}  // namespace tovin
