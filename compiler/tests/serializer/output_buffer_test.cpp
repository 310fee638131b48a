/*
 * Checks OutputBuffer against a std::string that receives the same text, through growth, cutting
 * back, inserting, taking and swapping.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "serializer/output_buffer.h"

namespace tovin::output_buffer_test {
namespace {

TEST(OutputBuffer, AppendsLikeAStringAcrossGrowth) {
  OutputBuffer buffer;
  std::string expected;
  buffer.append(std::string_view().data(), 0);  // an empty view without data
  // The loop writes far more than these 100 bytes, so the buffer has to grow many times with its
  // text intact.
  buffer.reserve(100);
  for (int i = 0; i < 20000; ++i) {
    std::string number = std::to_string(i);
    buffer += number;
    buffer += ';';
    buffer.append(static_cast<size_t>(i) % 3, ' ');
    expected += number + ';' + std::string(static_cast<size_t>(i) % 3, ' ');
    if (i % 1000 == 999) {
      // Cutting back forgets what was written after the mark.
      size_t mark = buffer.size();
      buffer += "dropped";
      buffer.resize(mark);
    }
  }
  EXPECT_EQ(buffer.size(), expected.size());
  EXPECT_EQ(buffer.view(), expected);
  buffer.insert(0, "head ");
  EXPECT_EQ(buffer.view().substr(0, 8), "head 0;1");
  // Taking the text must leave an empty buffer that can be written again, as the next lines check.
  std::string taken = buffer.take();
  EXPECT_EQ(taken, "head " + expected);
  EXPECT_TRUE(buffer.empty());
  buffer += "again";
  EXPECT_EQ(buffer, "again");
}

TEST(OutputBuffer, SwapsWithAString) {
  OutputBuffer buffer;
  buffer += "mine";
  std::string other = "theirs";
  buffer.swap(other);
  EXPECT_EQ(other, "mine");
  EXPECT_EQ(buffer, "theirs");
  // Appending after the swap shows that the text taken over from the string can still grow.
  buffer += '!';
  buffer.swap(other);
  EXPECT_EQ(other, "theirs!");
  EXPECT_EQ(buffer, "mine");
}

}  // namespace
}  // namespace tovin::output_buffer_test
