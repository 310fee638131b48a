#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "selector/extend/extensions_by_extender.h"
#include "support/selector_test_support.h"

namespace tovin::extensions_by_extender_test {
namespace {

using namespace selector_test;

Extension extension_of(const ComplexSelector& extender, int64_t specificity) {
  return Extension{extender, nullptr, std::nullopt, SourceSpan{}, specificity, false, false};
}

// Past a few entries the map searches through its index, which is rebuilt as it grows: every
// extender is found from an equal selector with another id, a repeat adds nothing, and the
// entries keep the order they came in.
TEST(ExtensionsByExtender, KeepsOneEntryPerExtenderInRecordingOrder) {
  for (const size_t count : {size_t{3}, size_t{9}, size_t{200}}) {
    SCOPED_TRACE(count);
    ExtensionsByExtender map(ComplexSelectorHash{7});
    std::vector<std::string> texts;
    for (size_t i = 0; i < count; ++i) {
      texts.push_back(i % 3 == 0 ? ".x" + std::to_string(i) : ".p > .e" + std::to_string(i));
      const ComplexSelector extender = parse_complex(texts.back());
      map.insert({extender, extension_of(extender, static_cast<int64_t>(i))});
      map.insert({extender, extension_of(extender, -1)});
    }
    ASSERT_EQ(map.size(), count);
    size_t position = 0;
    for (const ExtensionsByExtender::Entry& entry : map) {
      EXPECT_EQ(text_of(SelectorList{{entry.first}, {}}), texts[position]);
      EXPECT_EQ(entry.second.specificity, static_cast<int64_t>(position));
      ++position;
    }
    for (size_t i = 0; i < count; ++i) {
      const ExtensionsByExtender::Entry* found = map.find(parse_complex(texts[i]));
      ASSERT_NE(found, nullptr) << texts[i];
      EXPECT_EQ(found->second.specificity, static_cast<int64_t>(i));
    }
    EXPECT_EQ(map.find(parse_complex(".p .e1")), nullptr);
    EXPECT_EQ(map.find(parse_complex(".missing")), nullptr);

    // Assigning replaces in place; a new extender goes last.
    map.insert_or_assign(parse_complex(texts[count - 1]), extension_of(parse_complex(texts[count - 1]), 1000));
    map.insert_or_assign(parse_complex(".new"), extension_of(parse_complex(".new"), 2000));
    ASSERT_EQ(map.size(), count + 1);
    EXPECT_EQ((map.end() - 2)->second.specificity, 1000);
    EXPECT_EQ((map.end() - 1)->second.specificity, 2000);
    EXPECT_EQ(map.find(parse_complex(".new"))->second.specificity, 2000);
  }
}

}  // namespace
}  // namespace tovin::extensions_by_extender_test
