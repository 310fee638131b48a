/*
 * Feeds hand-built byte strings to WireReader and checks both the error code and the decoded
 * value. Each read consumes bytes from the front, so tests that make several reads on one reader
 * depend on their order. Scalars come first, then tags, length-delimited and fixed-width data, and
 * finally unknown fields, where read_tag has to run before read_unknown because the latter takes
 * the tag as an argument. Malformed input is expected to come back as a WireError.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "protocol/unknown_fields.h"
#include "protocol/wire_reader.h"
#include "wire_builder.h"

namespace corvane::protocol::wire_reader_test {
namespace {

using corvane::wire_test::bytes;

TEST(WireReader, Varints) {
  struct Case {
    std::string input;
    WireError error;
    uint64_t value;
  };
  // Each byte gives seven bits, low group first: AC 02 is 0x2C + (2 << 7) = 44 + 256 = 300. Nine
  // bytes cover bits 0 to 62, so a tenth byte may add just bit 63; 02 there would be bit 64. An
  // eleventh byte is refused even when it adds nothing.
  const Case cases[] = {
      {bytes({0x00}), WireError::None, 0},
      {bytes({0xAC, 0x02}), WireError::None, 300},
      // Ten bytes, the last holding bit 63.
      {bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}), WireError::None, UINT64_MAX},
      {bytes({0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x02}), WireError::IncorrectVarint, 0},
      {bytes({0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x00}), WireError::IncorrectVarint, 0},
      {bytes({0x80}), WireError::UnexpectedEof, 0},
      {"", WireError::UnexpectedEof, 0},
  };
  for (const Case& c : cases) {
    WireReader r(c.input);
    uint64_t v = 0;
    EXPECT_EQ(r.read_varint(v), c.error) << ::testing::PrintToString(c.input);
    // The value is compared on success alone, so the 0 in the failing rows is a filler.
    if (c.error == WireError::None) {
      EXPECT_EQ(v, c.value);
    }
  }
}

TEST(WireReader, Uint32TakesAtMostFiveBytesAndThirtyTwoBits) {
  struct Case {
    std::string input;
    WireError error;
    uint32_t value;
  };
  // The fifth byte starts at bit 28, so 0F fills bits 28 to 31 exactly, while 10 sets bit 32 and
  // overflows.
  const Case cases[] = {
      {bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x0F}), WireError::None, UINT32_MAX},
      // A zero padded to five bytes is still five bytes.
      {bytes({0x80, 0x80, 0x80, 0x80, 0x00}), WireError::None, 0},
      {bytes({0x80, 0x80, 0x80, 0x80, 0x10}), WireError::Uint32Overflow, 0},
      // Six bytes, even for a small value.
      {bytes({0x81, 0x80, 0x80, 0x80, 0x80, 0x00}), WireError::Uint32Overflow, 0},
  };
  for (const Case& c : cases) {
    WireReader r(c.input);
    uint32_t v = 0;
    EXPECT_EQ(r.read_uint32(v), c.error) << ::testing::PrintToString(c.input);
    if (c.error == WireError::None) {
      EXPECT_EQ(v, c.value);
    }
  }
}

TEST(WireReader, EnumKeepsAnyNumberAndBoolAnyNonZero) {
  // -1 as protobuf writes an int32: ten bytes.
  std::string minus_one = bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01});
  // The last varint has just bit 63 set. Narrowing it to 32 bits before the zero test would turn
  // it into false.
  std::string input =
      minus_one + bytes({0x07}) + bytes({0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01});
  WireReader r(input);
  int32_t e = 0;
  ASSERT_EQ(r.read_enum(e), WireError::None);
  EXPECT_EQ(e, -1);
  ASSERT_EQ(r.read_enum(e), WireError::None);
  EXPECT_EQ(e, 7);
  bool b = false;
  ASSERT_EQ(r.read_bool(b), WireError::None);
  EXPECT_TRUE(b);
  // Proves that the three reads consumed exactly their own bytes, including the full ten of each
  // long varint.
  EXPECT_TRUE(r.at_end());
}

TEST(WireReader, Tags) {
  uint32_t t = 0;
  EXPECT_EQ(WireReader(bytes({0x08})).read_tag(t), WireError::None);
  EXPECT_EQ(t, tag(1, WireType::Varint));
  EXPECT_EQ(WireReader(bytes({0x00})).read_tag(t), WireError::InvalidTag);  // field 0
  // 0E and 0F are field 1 with wire types 6 and 7, which protobuf does not define.
  EXPECT_EQ(WireReader(bytes({0x0E})).read_tag(t), WireError::InvalidWireType);
  EXPECT_EQ(WireReader(bytes({0x0F})).read_tag(t), WireError::InvalidWireType);
  // Field number 2^29 is one too many.
  EXPECT_EQ(WireReader(corvane::wire_test::varint(uint64_t{1} << 32)).read_tag(t), WireError::InvalidTag);
}

TEST(WireReader, LengthDelimited) {
  std::string s;
  EXPECT_EQ(WireReader(bytes({0x03, 'a', 'b'})).read_string(s), WireError::TruncatedMessage);
  // C3 opens a two-byte sequence, but 28 is not a continuation byte.
  EXPECT_EQ(WireReader(bytes({0x02, 0xC3, 0x28})).read_string(s), WireError::InvalidUtf8);
  EXPECT_EQ(WireReader(bytes({0x03, 0xED, 0xA0, 0x80})).read_string(s), WireError::InvalidUtf8);  // surrogate
  ASSERT_EQ(WireReader(bytes({0x02, 0xC3, 0xA9})).read_string(s), WireError::None);
  EXPECT_EQ(s, "\xC3\xA9");
  // A length that would wrap a pointer past the end.
  std::string_view view;
  EXPECT_EQ(WireReader(corvane::wire_test::varint(UINT64_MAX)).read_bytes(view), WireError::TruncatedMessage);
}

TEST(WireReader, Fixed) {
  double d = 0;
  // Field 1 has a one-byte tag, so dropping one character leaves the eight payload bytes.
  std::string input = corvane::wire_test::double_field(1, 1.5).substr(1);
  WireReader r(input);
  ASSERT_EQ(r.read_double(d), WireError::None);
  EXPECT_EQ(d, 1.5);
  uint32_t f = 0;
  EXPECT_EQ(WireReader(bytes({1, 2, 3})).read_fixed32(f), WireError::UnexpectedEof);
  uint64_t g = 0;
  EXPECT_EQ(WireReader(bytes({1, 2, 3, 4, 5, 6, 7})).read_fixed64(g), WireError::UnexpectedEof);
}

TEST(WireReader, UnknownFieldsAreKeptAndGroupsSkipped) {
  using corvane::wire_test::varint_field;
  // Field 9 varint, field 10 fixed32, field 11 bytes, then group 12 holding a nested group.
  std::string input = varint_field(9, 5) + bytes({0x55, 1, 0, 0, 0}) + corvane::wire_test::bytes_field(11, "xy") +
                      bytes({0x63, 0x08, 0x01, 0x6B, 0x6C, 0x64});
  // The tag bytes are number * 8 + wire type: 55 is field 10 type 5, 63 and 64 open and close
  // group 12, 6B and 6C open and close group 13.
  WireReader r(input);
  SpecialFields sf;
  while (!r.at_end()) {
    uint32_t t = 0;
    // ASSERT rather than EXPECT, since a failed read that did not advance would keep this loop
    // running forever.
    ASSERT_EQ(r.read_tag(t), WireError::None);
    ASSERT_EQ(r.read_unknown(t, sf), WireError::None);
  }
  // Three entries from four top-level fields: the group is consumed whole, with its inner varint,
  // and leaves no record.
  ASSERT_EQ(sf.unknown_fields.size(), 3u);
  EXPECT_EQ(sf.unknown_fields[0], (UnknownField{9, WireType::Varint, 5, ""}));
  EXPECT_EQ(sf.unknown_fields[1], (UnknownField{10, WireType::Fixed32, 1, ""}));
  EXPECT_EQ(sf.unknown_fields[2], (UnknownField{11, WireType::LengthDelimited, 0, "xy"}));

  struct Case {
    std::string input;
    WireError error;
  };
  const Case bad[] = {
      {bytes({0x0C}), WireError::UnmatchedEndGroup},              // end-group without start
      {bytes({0x0B, 0x14}), WireError::UnmatchedEndGroup},        // group 1 ended as 2
      {bytes({0x0B, 0x08, 0x01}), WireError::UnexpectedEof},      // group never ends
  };
  for (const Case& c : bad) {
    WireReader br(c.input);
    uint32_t t = 0;
    // read_tag accepts a lone end-group tag; the mismatch is reported by read_unknown.
    ASSERT_EQ(br.read_tag(t), WireError::None);
    SpecialFields ignored;
    EXPECT_EQ(br.read_unknown(t, ignored), c.error) << ::testing::PrintToString(c.input);
  }
}

TEST(WireReader, NestedGroupsStopAtTheDepthLimit) {
  std::string input;
  for (int i = 0; i < 5000; ++i) input += bytes({0x0B});  // group 1 inside group 1 ...
  WireReader r(input);
  uint32_t t = 0;
  ASSERT_EQ(r.read_tag(t), WireError::None);
  SpecialFields ignored;
  // No group is ever closed, so a reader without a depth limit would run to the end of the input
  // and give UnexpectedEof instead, or exhaust the stack if it recursed.
  EXPECT_EQ(r.read_unknown(t, ignored), WireError::RecursionLimit);
}

}  // namespace
}  // namespace corvane::protocol::wire_reader_test
