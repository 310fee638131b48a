#pragma once
// The value messages that carry Sass values between the host and the process.
#include <tsl/ordered_map.h>

#include <bit>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "protocol/box.h"
#include "protocol/unknown_fields.h"
#include "protocol/wire_error.h"

namespace corvane::protocol {

class DebugWriter;
class WireReader;
class WireWriter;

// The process acts only on strings, but reads, writes and prints every case so that any
// answer of the host can be handled. Their fields, numbers and write order are in
// message_tables.cpp.

// Messages compare equal when they are the same message: their doubles by bit pattern, so that
// a NaN equals itself and -0 differs from 0, which numeric comparison would say otherwise.
inline bool same_bits(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

struct List;
struct Map;
struct ArgumentList;
struct Calculation;
struct CalculationOperation;

struct String {
  std::string text;
  bool quoted = false;
  SpecialFields special_fields;
  bool operator==(const String&) const = default;
};

struct Number {
  double value = 0;
  std::vector<std::string> numerators, denominators;
  SpecialFields special_fields;
  bool operator==(const Number& o) const {
    return same_bits(value, o.value) && numerators == o.numerators && denominators == o.denominators &&
           special_fields == o.special_fields;
  }
};

struct RgbColor {
  uint32_t red = 0, green = 0, blue = 0;
  double alpha = 0;
  SpecialFields special_fields;
  bool operator==(const RgbColor& o) const {
    return red == o.red && green == o.green && blue == o.blue && same_bits(alpha, o.alpha) &&
           special_fields == o.special_fields;
  }
};

struct HslColor {
  double hue = 0, saturation = 0, lightness = 0, alpha = 0;
  SpecialFields special_fields;
  bool operator==(const HslColor& o) const {
    return same_bits(hue, o.hue) && same_bits(saturation, o.saturation) && same_bits(lightness, o.lightness) &&
           same_bits(alpha, o.alpha) && special_fields == o.special_fields;
  }
};

struct HwbColor {
  double hue = 0, whiteness = 0, blackness = 0, alpha = 0;
  SpecialFields special_fields;
  bool operator==(const HwbColor& o) const {
    return same_bits(hue, o.hue) && same_bits(whiteness, o.whiteness) && same_bits(blackness, o.blackness) &&
           same_bits(alpha, o.alpha) && special_fields == o.special_fields;
  }
};

// A message that carries only an id (a compiler function, a version request); the tag keeps
// each kind a type of its own.
template <class Tag>
struct IdMessage {
  uint32_t id = 0;
  SpecialFields special_fields;
  bool operator==(const IdMessage&) const = default;
};
using CompilerFunction = IdMessage<struct CompilerFunctionTag>;

struct HostFunction {
  uint32_t id = 0;
  std::string signature;
  SpecialFields special_fields;
  bool operator==(const HostFunction&) const = default;
};

// The `value` oneof; each case's index is its field number.
using ValueCase =
    std::variant<std::monostate, String, Number, RgbColor, HslColor, Box<List>, Box<Map>, int32_t /* SingletonValue */,
                 CompilerFunction, HostFunction, Box<ArgumentList>, HwbColor, Box<Calculation>>;

struct Value {
  enum Case : size_t {
    kNone, kString, kNumber, kRgbColor, kHslColor, kList, kMap, kSingleton, kCompilerFunction, kHostFunction,
    kArgumentList, kHwbColor, kCalculation,
  };
  ValueCase value;
  SpecialFields special_fields;

  // Replaces whatever case the value holds with the string.
  void set_string(String s) { value.emplace<kString>(std::move(s)); }
  bool operator==(const Value&) const;
};

struct List {
  int32_t separator = 0;  // ProtocolListSeparator
  bool has_brackets = false;
  std::vector<Value> contents;
  SpecialFields special_fields;
  bool operator==(const List&) const = default;
};

struct Entry {
  Box<Value> key, value;
  SpecialFields special_fields;
  bool operator==(const Entry&) const = default;
};

struct Map {
  std::vector<Entry> entries;
  SpecialFields special_fields;
  bool operator==(const Map&) const = default;
};

// Keywords keep the order in which their names first arrived; a repeated name replaces the
// value in place.
using KeywordMap = tsl::ordered_map<std::string, Value>;

struct ArgumentList {
  uint32_t id = 0;
  int32_t separator = 0;  // ProtocolListSeparator
  std::vector<Value> contents;
  KeywordMap keywords;
  SpecialFields special_fields;
  bool operator==(const ArgumentList&) const = default;
};

// The `value` oneof of a calculation argument; each case's index is its field number. The
// `String` and `Interpolation` cases are both texts.
using CalculationValueCase =
    std::variant<std::monostate, Number, std::string, std::string, Box<CalculationOperation>, Box<Calculation>>;

struct CalculationValue {
  enum Case : size_t { kNone, kNumber, kString, kInterpolation, kOperation, kCalculation };
  CalculationValueCase value;
  SpecialFields special_fields;
  bool operator==(const CalculationValue&) const = default;
};

struct CalculationOperation {
  int32_t op = 0;  // CalculationOperator; the field is named `operator`
  Box<CalculationValue> left, right;
  SpecialFields special_fields;
  bool operator==(const CalculationOperation&) const = default;
};

struct Calculation {
  std::string name;
  std::vector<CalculationValue> arguments;
  SpecialFields special_fields;
  bool operator==(const Calculation&) const = default;
};

// Defined here, where every message inside a value is complete.
inline bool Value::operator==(const Value&) const = default;

// Reads the fields of a value up to the end of the reader.
[[nodiscard]] WireError merge_from(WireReader& r, Value& v);
// The encoded size of the value's fields, recorded in every nested message for the write,
// which comes after it.
uint64_t compute_size(const Value& v);
void write_fields(WireWriter& w, const Value& v);
void write_debug(DebugWriter& d, const Value& v);

}  // namespace corvane::protocol
