// A request's names die with it: the interner rolls back to where the request began.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interner/interner.h"
#include "interner/request_names.h"

namespace tovin::request_names_test {
namespace {

std::vector<std::string> numbered(std::string_view prefix, size_t count) {
  std::vector<std::string> texts;
  for (size_t i = 0; i < count; ++i) texts.push_back(std::string(prefix) + std::to_string(i));
  return texts;
}

// Few names take the quick path (each slot emptied in turn); many make the table grow during
// the request, so that it is laid out again from the names that stay.
TEST(RequestNames, LaterRequestsReuseTheKeysAndFindOnlyTheirOwnNames) {
  const std::vector<std::string> kept = numbered("kept-name-", 300);
  std::vector<InternedString> kept_keys;
  for (const std::string& text : kept) kept_keys.push_back(InternedString::intern_view(text));

  // Twice the keys so far is more than the table has room for, whatever came before.
  for (size_t count : {size_t{1}, size_t{40}, size_t{2} * InternedString::next_key()}) {
    SCOPED_TRACE(count);
    const uint32_t first = InternedString::next_key();
    std::vector<uint32_t> first_keys;
    {
      RequestNames request;
      for (const std::string& text : numbered("first-request_", count)) {
        first_keys.push_back(Identifier::from_text(text).key());
      }
      EXPECT_EQ(InternedString::next_key(), first + count);
    }
    EXPECT_EQ(InternedString::next_key(), first);
    EXPECT_TRUE(InternedString::find("first-request-0").is_null());

    // The next request's fresh names take the same keys, each with its own text.
    {
      RequestNames request;
      const std::vector<std::string> second = numbered("second-", count);
      for (size_t i = 0; i < count; ++i) {
        const InternedString key = InternedString::intern_view(second[i]);
        EXPECT_EQ(key.key(), first_keys[i]);
        EXPECT_EQ(key.as_str(), second[i]);
        EXPECT_EQ(InternedString::intern_view(second[i]), key);
      }
      EXPECT_TRUE(InternedString::find("first-request-0").is_null());
      EXPECT_NE(Identifier::from_text("first-request_0").key(), first_keys[0]);
    }

    for (size_t i = 0; i < kept.size(); ++i) {
      EXPECT_EQ(InternedString::find(kept[i]), kept_keys[i]);
      EXPECT_EQ(kept_keys[i].as_str(), kept[i]);
    }
  }
}

TEST(RequestNames, AnInnerRollBackKeepsTheOuterRequestsNames) {
  const uint32_t first = InternedString::next_key();
  {
    RequestNames outer;
    const InternedString before = InternedString::intern_view("outer-before");
    {
      RequestNames inner;
      (void)InternedString::intern_view("inner-only");
    }
    const InternedString after = InternedString::intern_view("outer-after");
    EXPECT_EQ(InternedString::find("outer-before"), before);
    EXPECT_EQ(after.key(), before.key() + 1);
    EXPECT_TRUE(InternedString::find("inner-only").is_null());
  }
  EXPECT_EQ(InternedString::next_key(), first);
}

}  // namespace
}  // namespace tovin::request_names_test
