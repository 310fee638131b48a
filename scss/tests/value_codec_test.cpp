/*
 * Checks the conversion of a Value to protobuf bytes, back again, and to debug text. encode,
 * decode and debug wrap the codec, and every_case supplies the samples for both the round trip and
 * the debug table. The other tests either build a Value and compare its exact output, or assemble
 * bytes by hand and look at what decoding makes of them. decode merges into the Value it is given,
 * so a test that reuses one starts from the earlier result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "protocol/debug_writer.h"
#include "protocol/enums.h"
#include "protocol/value.h"
#include "protocol/wire_reader.h"
#include "debug_expect.h"
#include "protocol/wire_writer.h"
#include "wire_builder.h"

namespace corvane::protocol::value_codec_test {
namespace {

using corvane::wire_test::bytes;
using corvane::wire_test::bytes_field;
using corvane::wire_test::double_field;
using corvane::wire_test::varint_field;
using corvane::wire_test::with_special_fields;

// The bytes of a value's fields (the body of a Value message).
std::string encode(const Value& v) {
  // The size is computed before writing and compared with the bytes that come out, so each test
  // that encodes also checks that compute_size and write_fields agree.
  uint64_t size = compute_size(v);
  std::string out;
  WireWriter w(out);
  write_fields(w, v);
  EXPECT_EQ(out.size(), size);
  return out;
}

// Does not clear v first. depth is the nesting level at which the body is taken to sit; raising it
// acts as if outer messages had already used up part of the limit.
WireError decode(std::string_view body, Value& v, int depth = 0) {
  WireReader r(body, depth);
  return merge_from(r, v);
}

std::string debug(const Value& v, bool pretty = false) {
  std::string out;
  DebugWriter d(out, pretty);
  write_debug(d, v);
  return out;
}

Value string_value(std::string text, bool quoted) {
  Value v;
  v.set_string(String{std::move(text), quoted, {}});
  return v;
}

Value number_value(double n, std::vector<std::string> numerators = {}, std::vector<std::string> denominators = {}) {
  Value v;
  v.value.emplace<Value::kNumber>(Number{n, std::move(numerators), std::move(denominators), {}});
  return v;
}

// One value of every case, nested where the case allows it.
std::vector<Value> every_case() {
  // The order is fixed by the expected table in DebugTextOfEveryCase, which is matched by index: a
  // case added here needs a row at the same place there.
  std::vector<Value> all;
  all.push_back(Value());
  all.push_back(string_value("a \"b\" é", true));
  all.push_back(number_value(-2.5, {"px", "em"}, {"s"}));
  Value rgb;
  rgb.value.emplace<Value::kRgbColor>(RgbColor{255, 0, 7, 0.5, {}});
  all.push_back(rgb);
  Value hsl;
  hsl.value.emplace<Value::kHslColor>(HslColor{120, 50, 25.5, 1, {}});
  all.push_back(hsl);
  Value hwb;
  hwb.value.emplace<Value::kHwbColor>(HwbColor{10, 20, 30, 0.25, {}});
  all.push_back(hwb);
  Value list;
  // The first emplace selects the case and the second creates the List held by it. l refers into
  // list, so it has to be filled before push_back copies list.
  List& l = list.value.emplace<Value::kList>().emplace();
  l.separator = kSlash;
  l.has_brackets = true;
  l.contents = {string_value("x", false), number_value(1)};
  all.push_back(list);
  Value map;
  Map& m = map.value.emplace<Value::kMap>().emplace();
  Entry e;
  e.key = Box<Value>(string_value("k", true));
  e.value = Box<Value>(number_value(3));
  m.entries.push_back(e);
  m.entries.push_back(Entry{});  // neither key nor value
  all.push_back(map);
  Value singleton;
  singleton.value.emplace<Value::kSingleton>(kNull);
  all.push_back(singleton);
  Value compiler_fn;
  compiler_fn.value.emplace<Value::kCompilerFunction>(CompilerFunction{42, {}});
  all.push_back(compiler_fn);
  Value host_fn;
  host_fn.value.emplace<Value::kHostFunction>(HostFunction{7, "foo($a)", {}});
  all.push_back(host_fn);
  Value args;
  ArgumentList& a = args.value.emplace<Value::kArgumentList>().emplace();
  a.id = 9;
  a.separator = kComma;
  a.contents = {number_value(1)};
  // beta goes in before alpha and the debug table expects them in that order, so a map that sorts
  // its keys would fail there.
  a.keywords.insert({"beta", string_value("b", false)});
  a.keywords.insert({"alpha", Value()});
  all.push_back(args);
  Value calc;
  Calculation& c = calc.value.emplace<Value::kCalculation>().emplace();
  c.name = "calc";
  CalculationValue num;
  num.value.emplace<CalculationValue::kNumber>(Number{1, {"px"}, {}, {}});
  CalculationValue var;
  var.value.emplace<CalculationValue::kString>("var(--x)");
  CalculationValue interp;
  interp.value.emplace<CalculationValue::kInterpolation>("");
  CalculationValue op;
  CalculationOperation& o = op.value.emplace<CalculationValue::kOperation>().emplace();
  o.op = kDivide;
  o.left = Box<CalculationValue>(num);
  o.right = Box<CalculationValue>(var);
  CalculationValue inner;
  inner.value.emplace<CalculationValue::kCalculation>().emplace().name = "min";
  c.arguments = {num, var, interp, op, inner, CalculationValue{}};
  all.push_back(calc);
  return all;
}

TEST(ValueCodec, EveryCaseRoundTrips) {
  for (const Value& original : every_case()) {
    std::string wire = encode(original);
    Value decoded;
    ASSERT_EQ(decode(wire, decoded), WireError::None) << debug(original);
    EXPECT_EQ(decoded, original) << debug(decoded) << "\n" << debug(original);
    EXPECT_EQ(encode(decoded), wire);
  }
}

// A message equals another when it is the same message: every double by its bits, so that a
// decoded NaN equals itself and -0 is not 0. Each double field of each case is tried alone.
TEST(ValueCodec, DoublesCompareByTheirBits) {
  // Gives ten values: a Number, then Hsl and Hwb colors with d in one field at a time, and before
  // the last pair an RgbColor with d as its alpha. The order does not depend on d, so the same
  // index in two results names the same field, which the loop below relies on.
  auto each_double_field_set_to = [](double d) {
    std::vector<Value> out{number_value(d)};
    for (int i = 0; i < 4; ++i) {
      double f[4] = {};
      f[i] = d;
      if (i == 3) out.emplace_back().value.emplace<Value::kRgbColor>(RgbColor{1, 2, 3, d, {}});
      out.emplace_back().value.emplace<Value::kHslColor>(HslColor{f[0], f[1], f[2], f[3], {}});
      out.emplace_back().value.emplace<Value::kHwbColor>(HwbColor{f[0], f[1], f[2], f[3], {}});
    }
    return out;
  };
  const std::vector<Value> nan = each_double_field_set_to(std::numeric_limits<double>::quiet_NaN());
  const std::vector<Value> zero = each_double_field_set_to(0.0);
  const std::vector<Value> negative_zero = each_double_field_set_to(-0.0);
  for (size_t i = 0; i < nan.size(); ++i) {
    // Compares with a copy, so a shortcut on equal addresses cannot make it pass. The ordinary ==
    // on doubles would give false for NaN here, and true for 0.0 and -0.0 on the next line.
    EXPECT_EQ(nan[i], Value(nan[i])) << debug(nan[i]);
    EXPECT_FALSE(zero[i] == negative_zero[i]) << debug(negative_zero[i]);
  }
}

// Inside a message a field with its default value takes no bytes, but a chosen case is written
// even when its content is empty, or the reader could not tell which case was set. Singleton TRUE
// shows it: 0x38 is field 7 as a varint, followed by the number 0.
TEST(ValueCodec, DefaultsAreLeftOutButSetCasesWritten) {
  struct Case {
    const char* name;
    Value value;
    std::string wire;
  };
  Value singleton_true;
  singleton_true.value.emplace<Value::kSingleton>(kTrue);
  Value rgb_black;
  rgb_black.value.emplace<Value::kRgbColor>();
  Value hsl_negative_zero;
  // As a plain field -0.0 counts as zero and is left out, so only the empty color is written: 0x22
  // for field 4, then length 0. The sign does not reach the wire, although equality tells the two
  // apart.
  hsl_negative_zero.value.emplace<Value::kHslColor>(HslColor{0, 0, 0, -0.0, {}});
  // NaN differs from the default and is written: 0x12 0x09 opens field 2 with nine bytes, 0x09 is
  // field 1 as a fixed64, and the eight bytes after it are 0x7FF8000000000000 with the lowest byte
  // first.
  Value nan = number_value(std::numeric_limits<double>::quiet_NaN());
  Value calc_empty_string;
  calc_empty_string.value.emplace<Value::kCalculation>().emplace().arguments.emplace_back().value.emplace<CalculationValue::kString>();
  const Case cases[] = {
      {"empty unquoted string", string_value("", false), bytes({0x0A, 0x00})},
      {"Singleton TRUE", singleton_true, bytes({0x38, 0x00})},
      {"black", rgb_black, bytes({0x1A, 0x00})},
      {"alpha -0.0", hsl_negative_zero, bytes({0x22, 0x00})},
      {"NaN", nan, bytes({0x12, 0x09, 0x09, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF8, 0x7F})},
      {"calc with an empty string argument", calc_empty_string, bytes({0x62, 0x04, 0x12, 0x02, 0x12, 0x00})},
  };
  for (const Case& c : cases) EXPECT_EQ(encode(c.value), c.wire) << c.name;
}

TEST(ValueCodec, FieldsAreWrittenInNumberOrderWithUnknownsLast) {
  Value v = string_value("t", true);
  std::get<Value::kString>(v.value).special_fields.unknown_fields.push_back({9, WireType::Varint, 1, ""});
  v.special_fields.unknown_fields.push_back({20, WireType::LengthDelimited, 0, "u"});
  // The string message takes seven bytes: text (0x0A 0x01 't'), quoted (0x10 0x01), then its own
  // unknown field 9 (0x48 0x01). The outer unknown field 20 follows the whole string message. Its
  // tag is 20 * 8 + 2 = 162, too large for one varint byte, hence 0xA2 0x01.
  EXPECT_EQ(encode(v), bytes({0x0A, 0x07, 0x0A, 0x01, 't', 0x10, 0x01, 0x48, 0x01, 0xA2, 0x01, 0x01, 'u'}));
}

TEST(ValueCodec, LastCaseOnTheWireWins) {
  std::string wire = bytes_field(1, bytes_field(1, "s")) + bytes_field(2, double_field(1, 2));
  Value v;
  ASSERT_EQ(decode(wire, v), WireError::None);
  EXPECT_EQ(v, number_value(2));
  // The same case twice: the second replaces the first, it is not merged into it.
  wire = bytes_field(2, double_field(1, 2) + bytes_field(2, "px")) + bytes_field(2, bytes_field(3, "s"));
  // v still holds the number 2 from the decode above. The expected value 0 without numerators
  // shows that neither that nor the first occurrence in this input carries over into the result.
  ASSERT_EQ(decode(wire, v), WireError::None);
  EXPECT_EQ(v, number_value(0, {}, {"s"}));
}

TEST(ValueCodec, EntryKeysAreReplacedNotMerged) {
  // The first key is quoted and the second leaves quoted out. A merge would give a quoted b, so
  // the unquoted b expected below proves the replacement.
  std::string key1 = bytes_field(1, bytes_field(1, "a") + varint_field(2, 1));
  std::string key2 = bytes_field(1, bytes_field(1, "b"));
  Value v;
  ASSERT_EQ(decode(bytes_field(6, bytes_field(1, bytes_field(1, key1) + bytes_field(1, key2))), v), WireError::None);
  const Map& m = *std::get<Value::kMap>(v.value);
  ASSERT_EQ(m.entries.size(), 1u);
  EXPECT_EQ(*m.entries[0].key, string_value("b", false));
  EXPECT_FALSE(m.entries[0].value.has_value());
}

TEST(ValueCodec, WrongWireTypeBecomesAnUnknownField) {
  // RgbColor.red sent as a double.
  Value v;
  // Field 1 arrives as a fixed64 where a varint is expected: decoding keeps it with the unknown
  // fields, leaves red at 0 and goes on to read green.
  ASSERT_EQ(decode(bytes_field(3, double_field(1, 1.0) + varint_field(2, 5)), v), WireError::None);
  const RgbColor& c = std::get<Value::kRgbColor>(v.value);
  EXPECT_EQ(c.red, 0u);
  EXPECT_EQ(c.green, 5u);
  ASSERT_EQ(c.special_fields.unknown_fields.size(), 1u);
  EXPECT_EQ(c.special_fields.unknown_fields[0].type, WireType::Fixed64);
  // The number is the bit pattern of 1.0, 0x3FF0000000000000, printed as an integer.
  EXPECT_NE(debug(v).find("UnknownField { number: 1, value: Fixed64(4607182418800017408) }"), std::string::npos)
      << debug(v);
}

// 7 has no name in the enumeration, yet it is stored as it came, written back unchanged and
// printed as a bare number.
TEST(ValueCodec, UnnamedEnumNumbersSurvive) {
  Value v;
  ASSERT_EQ(decode(varint_field(7, 7), v), WireError::None);
  EXPECT_EQ(std::get<Value::kSingleton>(v.value), 7);
  EXPECT_EQ(encode(v), varint_field(7, 7));
  EXPECT_NE(debug(v).find("Some(Singleton(7))"), std::string::npos) << debug(v);
  ASSERT_EQ(decode(bytes_field(5, varint_field(1, 7)), v), WireError::None);
  EXPECT_NE(debug(v).find("separator: 7,"), std::string::npos) << debug(v);
}

TEST(ValueCodec, KeywordPairs) {
  auto pair = [](std::string_view key, std::string_view value_body) {
    return bytes_field(4, bytes_field(1, key) + bytes_field(2, value_body));
  };
  // Four pairs give three keys. The second a overwrites the first, b has an empty value body and
  // becomes a Value with no case, and the last pair, having neither part, lands under the empty
  // key with such a Value too.
  std::string wire = pair("a", bytes_field(1, bytes_field(1, "first"))) + pair("b", "") +
                     pair("a", bytes_field(1, bytes_field(1, "second"))) +
                     bytes_field(4, varint_field(3, 1));  // no key, no value, a stray field
  Value v;
  ASSERT_EQ(decode(bytes_field(10, wire), v), WireError::None);
  const KeywordMap& k = std::get<Value::kArgumentList>(v.value)->keywords;
  ASSERT_EQ(k.size(), 3u);
  EXPECT_EQ(k.at("a"), string_value("second", false));
  EXPECT_EQ(k.at("b"), Value());
  EXPECT_EQ(k.at(""), Value());
  EXPECT_EQ(k.begin()->first, "a");  // a repeated key keeps its place
}

// A value holding `levels` lists inside one another: Value > List > Value > List ...
std::string nested_lists(int levels, std::string body = "") {
  for (int i = 0; i < levels; ++i) body = bytes_field(5, bytes_field(3, body));
  return body;
}

TEST(ValueCodec, NestingStopsAtDepthOneHundred) {
  // Each list adds two levels (the List and the Value inside it); the value read here sits at
  // depth 1, below the function-call response that carries it.
  Value v;
  // Starting at depth 1, 49 lists bring the innermost Value to 1 + 2 * 49 = 99, and the empty list
  // in it sits at 100, which is still allowed. With 50 lists the innermost Value would be at 101.
  EXPECT_EQ(decode(nested_lists(49, bytes_field(5, "")), v, 1), WireError::None);   // deepest: 100
  EXPECT_EQ(decode(nested_lists(50), v, 1), WireError::RecursionLimit);  // deepest: 101
  EXPECT_EQ(decode(nested_lists(2000), v, 1), WireError::RecursionLimit);
}

TEST(ValueCodec, MalformedInputFails) {
  Value v;
  EXPECT_EQ(decode(bytes_field(1, bytes_field(1, "\xFF")), v), WireError::InvalidUtf8);
  // The length prefix promises more than is left: five bytes with one present here, nine with two
  // present on the next line.
  EXPECT_EQ(decode(bytes({0x0A, 0x05, 0x0A}), v), WireError::TruncatedMessage);
  EXPECT_EQ(decode(bytes({0x12, 0x09, 0x09, 0x00}), v), WireError::TruncatedMessage);
  // Here the prefix of two bytes holds, but the fixed64 inside needs eight bytes and finds one,
  // which is a different error.
  EXPECT_EQ(decode(bytes({0x12, 0x02, 0x09, 0x00}), v), WireError::UnexpectedEof);
}

TEST(ValueCodec, DebugText) {
  EXPECT_EQ(debug(string_value("a\"", true)),
            "Value { value: Some(String(String { text: \"a\\\"\", quoted: true, special_fields: "
            "SpecialFields { unknown_fields: [], cached_size: 0 } })), special_fields: SpecialFields { "
            "unknown_fields: [], cached_size: 0 } }");
  EXPECT_EQ(debug(Value(), true),
            "Value {\n"
            "    value: None,\n"
            "    special_fields: SpecialFields {\n"
            "        unknown_fields: [],\n"
            "        cached_size: 0,\n"
            "    },\n"
            "}");
  Value list;
  list.value.emplace<Value::kList>().emplace().contents.push_back(Value());
  std::string text = debug(list);
  EXPECT_NE(text.find("Some(List(List { separator: COMMA, has_brackets: false, contents: [Value { value: None"),
            std::string::npos)
      << text;
}

// The whole debug text of every case, as the tables print it: names and field order, the
// enumerations' names, None, Some(...) and MessageField(...), lists and keyword maps.
TEST(ValueCodec, DebugTextOfEveryCase) {
  // Rows stand in the order of every_case, and with_special_fields expands $sf before the
  // comparison. Whole doubles print with a decimal part, as in 120.0, while the integer color
  // channels do not.
  const char* const expected[] = {
      "Value { value: None, $sf }",
      "Value { value: Some(String(String { text: \"a \\\"b\\\" é\", quoted: true, $sf })), $sf }",
      "Value { value: Some(Number(Number { value: -2.5, numerators: [\"px\", \"em\"], denominators: [\"s\"], $sf })), "
      "$sf }",
      "Value { value: Some(RgbColor(RgbColor { red: 255, green: 0, blue: 7, alpha: 0.5, $sf })), $sf }",
      "Value { value: Some(HslColor(HslColor { hue: 120.0, saturation: 50.0, lightness: 25.5, alpha: 1.0, $sf })), "
      "$sf }",
      "Value { value: Some(HwbColor(HwbColor { hue: 10.0, whiteness: 20.0, blackness: 30.0, alpha: 0.25, $sf })), "
      "$sf }",
      "Value { value: Some(List(List { separator: SLASH, has_brackets: true, contents: [Value { value: "
      "Some(String(String { text: \"x\", quoted: false, $sf })), $sf }, Value { value: Some(Number(Number { value: "
      "1.0, numerators: [], denominators: [], $sf })), $sf }], $sf })), $sf }",
      "Value { value: Some(Map(Map { entries: [Entry { key: MessageField(Some(Value { value: Some(String(String { "
      "text: \"k\", quoted: true, $sf })), $sf })), value: MessageField(Some(Value { value: Some(Number(Number { "
      "value: 3.0, numerators: [], denominators: [], $sf })), $sf })), $sf }, Entry { key: MessageField(None), "
      "value: MessageField(None), $sf }], $sf })), $sf }",
      "Value { value: Some(Singleton(NULL)), $sf }",
      "Value { value: Some(CompilerFunction(CompilerFunction { id: 42, $sf })), $sf }",
      "Value { value: Some(HostFunction(HostFunction { id: 7, signature: \"foo($a)\", $sf })), $sf }",
      "Value { value: Some(ArgumentList(ArgumentList { id: 9, separator: COMMA, contents: [Value { value: "
      "Some(Number(Number { value: 1.0, numerators: [], denominators: [], $sf })), $sf }], keywords: {\"beta\": "
      "Value { value: Some(String(String { text: \"b\", quoted: false, $sf })), $sf }, \"alpha\": Value { value: "
      "None, $sf }}, $sf })), $sf }",
      "Value { value: Some(Calculation(Calculation { name: \"calc\", arguments: [CalculationValue { value: "
      "Some(Number(Number { value: 1.0, numerators: [\"px\"], denominators: [], $sf })), $sf }, CalculationValue { "
      "value: Some(String(\"var(--x)\")), $sf }, CalculationValue { value: Some(Interpolation(\"\")), $sf }, "
      "CalculationValue { value: Some(Operation(CalculationOperation { operator: DIVIDE, left: "
      "MessageField(Some(CalculationValue { value: Some(Number(Number { value: 1.0, numerators: [\"px\"], "
      "denominators: [], $sf })), $sf })), right: MessageField(Some(CalculationValue { value: "
      "Some(String(\"var(--x)\")), $sf })), $sf })), $sf }, CalculationValue { value: Some(Calculation(Calculation { "
      "name: \"min\", arguments: [], $sf })), $sf }, CalculationValue { value: None, $sf }], $sf })), $sf }",
  };
  std::vector<Value> all = every_case();
  // Must hold before the loop, which indexes expected by the position in all and would read past
  // its end if a case had no row.
  ASSERT_EQ(all.size(), std::size(expected));
  for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(debug(all[i]), with_special_fields(expected[i]));

  Value null;
  null.value.emplace<Value::kSingleton>(kNull);
  // In the pretty form each wrapper, Some and Singleton, indents its content by one more level,
  // and a nested item is followed by a comma even when it is the last.
  EXPECT_EQ(debug(null, true),
            "Value {\n"
            "    value: Some(\n"
            "        Singleton(\n"
            "            NULL,\n"
            "        ),\n"
            "    ),\n"
            "    special_fields: SpecialFields {\n"
            "        unknown_fields: [],\n"
            "        cached_size: 0,\n"
            "    },\n"
            "}");
}

}  // namespace
}  // namespace corvane::protocol::value_codec_test
