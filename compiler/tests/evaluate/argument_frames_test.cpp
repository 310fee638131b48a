#include <gtest/gtest.h>

#include <utility>

#include "evaluate/argument_frames.h"
#include "support/scoped_shortcuts.h"
#include "value/sass_value.h"

namespace tovin::argument_frames_test {
namespace {

// A nested call gets a record of its own, and a record comes back to the next call at its
// depth emptied of everything the last one left: values, keywords, taken positions and the
// rest separator, so that nothing passed to one call reaches another. (Kept records are a
// shortcut: on here, so that the reference build checks them too.)
TEST(ArgumentFrames, NestedCallsGetTheirOwnRecordsAndAReturnedOneIsEmpty) {
  testing_shortcuts::ScopedShortcuts kept(true);
  ArgumentFrames frames;
  const ArgumentResult* outer_record = nullptr;
  {
    ArgumentFrames::Lease outer(frames);
    outer_record = &*outer;
    outer->positional.push_back(SassValue::quoted("kept"));
    {
      ArgumentFrames::Lease inner(frames);
      EXPECT_NE(&*inner, outer_record);
      EXPECT_TRUE(inner->positional.empty());
      inner->positional.push_back(SassValue::number(1));
      inner->named.insert_or_assign(Identifier::from_text("name"), SassValue::number(2));
      inner->separator = ListSeparator::Space;
      inner->touched.insert(0);
      inner->touched.insert(70);
    }
    // The inner call's end leaves the outer one's arguments alone.
    ASSERT_EQ(outer->positional.size(), 1u);
    EXPECT_EQ(outer->positional[0].string_text(), "kept");
    ArgumentFrames::Lease again(frames);
    EXPECT_TRUE(again->positional.empty());
    EXPECT_TRUE(again->named.empty());
    EXPECT_EQ(again->separator, ListSeparator::Undecided);
    EXPECT_TRUE(again->touched.empty());
  }
  ArgumentFrames::Lease next(frames);
  EXPECT_EQ(&*next, outer_record);
  EXPECT_TRUE(next->positional.empty());
}

// A list grown by a call with many arguments is not kept for the calls after it.
TEST(ArgumentFrames, DropsTheRoomOfAHugeList) {
  testing_shortcuts::ScopedShortcuts kept(true);
  ArgumentFrames frames;
  {
    ArgumentFrames::Lease call(frames);
    call->positional.resize(1000);
  }
  ArgumentFrames::Lease next(frames);
  EXPECT_LT(next->positional.capacity(), 1000u);
}

// With the shortcuts off each call gets a new record: not even a small list's room is kept.
TEST(ArgumentFrames, ShortcutsOffGiveEachCallANewRecord) {
  if (!testing_shortcuts::ScopedShortcuts::applies(false)) GTEST_SKIP() << "the shortcuts are always on here";
  testing_shortcuts::ScopedShortcuts off(false);
  ArgumentFrames frames;
  {
    ArgumentFrames::Lease call(frames);
    call->positional.resize(10);
  }
  ArgumentFrames::Lease next(frames);
  EXPECT_EQ(next->positional.capacity(), 0u);
}

}  // namespace
}  // namespace tovin::argument_frames_test
