#pragma once
// The recursive value messages; included by value.h once `Value` is complete.
#include "protocol/value.h"
#include <tsl/ordered_map.h>

#include <string>
#include <variant>
#include <vector>

namespace corvane::protocol {

struct List {
  int32_t separator = 0;  // ProtocolListSeparator
  bool has_brackets = false;
  std::vector<Value> contents;
  SpecialFields special_fields;
  bool operator==(const List&) const = default;
};

struct Entry {
  Box<Value> key;
  Box<Value> value;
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
using CalculationValueCase = std::variant<std::monostate, Number, std::string, std::string,
                                          Box<CalculationOperation>, Box<Calculation>>;

struct CalculationValue {
  enum Case : size_t {
    kNone = 0,
    kNumber = 1,
    kString = 2,
    kInterpolation = 3,
    kOperation = 4,
    kCalculation = 5,
  };
  CalculationValueCase value;
  SpecialFields special_fields;
  bool operator==(const CalculationValue&) const = default;
};

struct CalculationOperation {
  int32_t op = 0;  // CalculationOperator; the field is named `operator`
  Box<CalculationValue> left;
  Box<CalculationValue> right;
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

}  // namespace corvane::protocol
