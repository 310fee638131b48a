/*
 * Turns text into selector values and back, reporting failures through GoogleTest expectations,
 * which record them and let the test go on.
 */
#pragma once
// Selectors from text for the selector tests: parsed with parents and placeholders allowed.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "error/sass_error.h"
#include "selector/selector_parser.h"

namespace tovin::selector_test {

inline SelectorList parse_list(std::string_view text) {
  Result<SelectorList> r = parse_selector_from_string(text, true, true, {0, static_cast<uint32_t>(text.size())});
  EXPECT_TRUE(r.ok()) << text << ": " << (r.ok() ? "" : r.error().text());
  // An empty list stands in for a failed parse, so the caller still gets a usable value after the
  // failure is recorded.
  return r.ok() ? std::move(r).take_value() : SelectorList{};
}

inline ComplexSelector parse_complex(std::string_view text) {
  SelectorList list = parse_list(text);
  EXPECT_EQ(list.components.size(), 1u) << text;
  return list.components.empty() ? ComplexSelector({}) : list.components[0];
}

inline std::string text_of(const SelectorList& list) {
  std::string out;
  Status s = list.write(out);
  EXPECT_TRUE(s.ok()) << s.error().text();
  return out;
}

}  // namespace tovin::selector_test
