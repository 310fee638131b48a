#pragma once
// The value messages that carry Sass values between the host and the process.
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
// answer of the host can be handled.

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
  std::vector<std::string> numerators;
  std::vector<std::string> denominators;
  SpecialFields special_fields;
  bool operator==(const Number&) const = default;
};

struct RgbColor {
  uint32_t red = 0;
  uint32_t green = 0;
  uint32_t blue = 0;
  double alpha = 0;
  SpecialFields special_fields;
  bool operator==(const RgbColor&) const = default;
};

struct HslColor {
  double hue = 0;
  double saturation = 0;
  double lightness = 0;
  double alpha = 0;
  SpecialFields special_fields;
  bool operator==(const HslColor&) const = default;
};

struct HwbColor {
  double hue = 0;
  double whiteness = 0;
  double blackness = 0;
  double alpha = 0;
  SpecialFields special_fields;
  bool operator==(const HwbColor&) const = default;
};

struct CompilerFunction {
  uint32_t id = 0;
  SpecialFields special_fields;
  bool operator==(const CompilerFunction&) const = default;
};

struct HostFunction {
  uint32_t id = 0;
  std::string signature;
  SpecialFields special_fields;
  bool operator==(const HostFunction&) const = default;
};

// The `value` oneof; each case's index is its field number.
using ValueCase = std::variant<std::monostate, String, Number, RgbColor, HslColor, Box<List>,
                               Box<Map>, int32_t /* SingletonValue */, CompilerFunction,
                               HostFunction, Box<ArgumentList>, HwbColor, Box<Calculation>>;

struct Value {
  enum Case : size_t {
    kNone = 0,
    kString = 1,
    kNumber = 2,
    kRgbColor = 3,
    kHslColor = 4,
    kList = 5,
    kMap = 6,
    kSingleton = 7,
    kCompilerFunction = 8,
    kHostFunction = 9,
    kArgumentList = 10,
    kHwbColor = 11,
    kCalculation = 12,
  };

  ValueCase value;
  SpecialFields special_fields;

  // Replaces whatever case the value holds with the string.
  void set_string(String s) { value.emplace<kString>(std::move(s)); }

  bool operator==(const Value&) const;
};

}  // namespace corvane::protocol

#include "protocol/value_containers.h"

namespace corvane::protocol {

// Reads the fields of a value up to the end of the reader.
[[nodiscard]] WireError merge_from(WireReader& r, Value& v);
// The encoded size of the value's fields, recorded in every nested message for the write,
// which comes after it.
uint64_t compute_size(const Value& v);
void write_fields(WireWriter& w, const Value& v);
void write_debug(DebugWriter& d, const Value& v);

}  // namespace corvane::protocol
