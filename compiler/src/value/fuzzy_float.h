#pragma once
// The doubles of Sass numbers: fuzzy equality, rounding and their CSS text.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "error/result.h"
#include "source/source_span.h"

namespace tovin {

// Comparison tolerance of Sass numbers, and its inverse used as the rounding scale.
inline constexpr double kFuzzyEpsilon = 1e-11;
inline constexpr double kFuzzyScale = 1e11;

// Equal as doubles, or within the tolerance and equal once scaled and rounded (half away from
// zero). Both conditions must hold, so 4e-12 equals 0 but 6e-12 does not.
bool fuzzy_equals(double a, double b);
inline bool fuzzy_not_equals(double a, double b) { return !fuzzy_equals(a, b); }
bool fuzzy_is_zero(double x);
// Sign bit set and not fuzzy zero (so -0 is not negative, but a NaN with its sign bit is).
bool fuzzy_is_negative(double x);

// The whole number `x` fuzzily equals, saturated to 64 bits; none for non-finite values and
// values off a whole number.
std::optional<int64_t> fuzzy_as_int(double x);
bool fuzzy_equals_one(double x);

// The double of a Sass number; its equality is fuzzy.
struct FuzzyFloat {
  double value = 0;

  constexpr FuzzyFloat() = default;
  constexpr FuzzyFloat(double v) : value(v) {}

  friend bool operator==(FuzzyFloat a, FuzzyFloat b) { return fuzzy_equals(a.value, b.value); }

  bool is_zero() const { return fuzzy_is_zero(value); }
  bool is_negative() const { return fuzzy_is_negative(value); }

  // Fixed point with at most 10 decimals, correctly rounded from the exact binary value (ties
  // to even), trailing zeros dropped, never an exponent; "Infinity", "-Infinity", "NaN".
  // With `omit_leading_zero` a text starting "0." loses its "0".
  static std::string to_text(double x, bool omit_leading_zero);
  static std::string to_expanded_text(double x) { return to_text(x, false); }
  // Appends the same text without a temporary string.
  static void write_text(std::string& out, double x, bool omit_leading_zero);
  // The longest text: 309 whole digits of the largest double, the sign, the point and ten
  // decimals fit.
  static constexpr size_t kMaxTextSize = 352;
  // Writes the same text at `out`, which has room for `kMaxTextSize` bytes; returns its end. The
  // bytes of that room past the end may have been written too.
  static char* write_text(char* out, double x, bool omit_leading_zero);
  // The same text by the general conversion alone, beside which `write_text` takes its short
  // ways; what every number takes with the shortcuts off.
  static char* write_text_in_general(char* out, double x, bool omit_leading_zero);

  // The whole number `x` fuzzily equals; else "<x> is not an int." at `span`, with `x` in its
  // shortest exact decimal form, never with an exponent.
  static Result<int64_t> assert_int(double x, SourceSpan span);

  // "Number( " text " )".
  void write_debug(std::string& out) const;
};

}  // namespace tovin
