#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "selector/extend/simple_index.h"
#include "support/selector_test_support.h"

namespace tovin::simple_index_test {
namespace {

using namespace selector_test;

SimpleSelector simple_of(const std::string& text) {
  return parse_complex(text).components[0].compound().components()[0];
}

// Enough selectors of several kinds to grow the slots many times and to make probe runs collide;
// a record keeps its address through every growth.
TEST(SimpleIndex, FindsEveryRecordMadeAndNoOther) {
  SimpleIndex<int> index(42);
  std::vector<SimpleSelector> selectors;
  for (int i = 0; i < 3000; ++i) {
    const std::string n = std::to_string(i);
    for (const std::string& text : {".c" + n, "#i" + n, "%p" + n, "e" + n, "[a" + n + "]", ":is(.x" + n + ")"}) {
      selectors.push_back(simple_of(text));
    }
  }
  std::vector<int*> records;
  for (size_t i = 0; i < selectors.size(); ++i) {
    int& record = index[selectors[i]];
    EXPECT_EQ(record, 0);
    record = static_cast<int>(i) + 1;
    records.push_back(&record);
  }
  EXPECT_EQ(index.size(), selectors.size());
  for (size_t i = 0; i < selectors.size(); ++i) {
    // Found from a copy, so the lookup compares structure, not addresses.
    const SimpleSelector copy = selectors[i];
    ASSERT_EQ(index.find(copy), records[i]) << i;
    ASSERT_EQ(&index[copy], records[i]) << i;
    EXPECT_EQ(*records[i], static_cast<int>(i) + 1);
  }
  EXPECT_EQ(index.size(), selectors.size());
  for (const char* missing : {".c3000", "#c1", "%i1", "[a1=x]", ":is(.x1, .y)", ":where(.x1)", "e1|x"}) {
    EXPECT_EQ(index.find(simple_of(missing)), nullptr) << missing;
  }
  // The last record found answers a run of lookups of its selector, and no other.
  EXPECT_EQ(index.find(selectors[5]), records[5]);
  EXPECT_EQ(index.find(selectors[6]), records[6]);
  EXPECT_EQ(index.find(simple_of(".c1")), records[6]);

  SimpleIndex<int> moved(std::move(index));
  EXPECT_EQ(moved.find(selectors[7]), records[7]);
  EXPECT_EQ(&moved[selectors[7]], records[7]);
}

}  // namespace
}  // namespace tovin::simple_index_test
