#pragma once
// The protocol's enumerations as named int32 constants, and their debug text.
#include <cstdint>

namespace corvane::protocol {

class DebugWriter;

// Fields store them as int32 so that numbers without a name survive decoding; these constants
// name the known values.
enum OutputStyle : int32_t { kExpanded = 0, kCompressed = 1 };
enum Syntax : int32_t { kScss = 0, kIndented = 1, kCss = 2 };
enum ProtocolListSeparator : int32_t { kComma = 0, kSpace = 1, kSlash = 2, kUndecided = 3 };
enum SingletonValue : int32_t { kTrue = 0, kFalse = 1, kNull = 2 };
enum CalculationOperator : int32_t { kPlus = 0, kMinus = 1, kTimes = 2, kDivide = 3 };

// The debug text of an enumeration field: the value's name, or the bare number (always for
// `None`, a number field with no names).
enum class EnumKind : uint8_t { None, OutputStyle, Syntax, ListSeparator, Singleton, CalculationOperator };
void write_debug_enum(DebugWriter& d, EnumKind kind, int32_t value);

}  // namespace corvane::protocol
