#include "value/fuzzy_float.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "error/sass_error.h"
#include "utils/shortcuts.h"

namespace tovin {

bool fuzzy_equals(double a, double b) {
  if (a == b) return true;
  return std::fabs(a - b) <= kFuzzyEpsilon && std::round(a * kFuzzyScale) == std::round(b * kFuzzyScale);
}

bool fuzzy_is_zero(double x) {
  if (x == 0) return true;
  return std::fabs(x) <= kFuzzyEpsilon && std::round(x * kFuzzyScale) == 0;
}

bool fuzzy_is_negative(double x) { return std::signbit(x) && !fuzzy_is_zero(x); }

std::optional<int64_t> fuzzy_as_int(double x) {
  if (!std::isfinite(x)) return std::nullopt;
  const double rounded = std::round(x);  // half away from zero
  if (!fuzzy_equals(x, rounded)) return std::nullopt;
  // Saturating: the bounds as doubles are 2^63 and -2^63.
  if (rounded >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
  if (rounded <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(rounded);
}

bool fuzzy_equals_one(double x) { return fuzzy_equals(x, 1); }

Result<int64_t> FuzzyFloat::assert_int(double x, SourceSpan span) {
  if (std::optional<int64_t> n = fuzzy_as_int(x)) return *n;
  std::string message;
  if (std::isnan(x)) {
    message = "NaN";
  } else if (std::isinf(x)) {
    message = x < 0 ? "-inf" : "inf";
  } else {
    // Fixed notation, shortest digits that read back as `x`; the largest double has 309.
    char buffer[400];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed);
    message.assign(buffer, written.ptr);
  }
  message += " is not an int.";
  return SassError::from_message(std::move(message), span);
}

namespace {

constexpr uint64_t kTenDecimals = 10000000000;  // 10^10

// "00" to "99".
constexpr char kFuzzyTwoDigits[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// |x| * 10^10 rounded to a whole number exactly, ties to even, for a finite |x| < 10^9 that is
// not whole. The double is m * 2^-shift; m * 10^10 < 2^87 fits in 128 bits, so the quotient and
// the remainder that decides the rounding are exact.
uint64_t scaled_ten_decimals(double magnitude) {
  auto bits = std::bit_cast<uint64_t>(magnitude);
  auto biased = static_cast<int>(bits >> 52);
  uint64_t m = bits & ((uint64_t{1} << 52) - 1);
  int shift = 1074;  // subnormal
  if (biased != 0) {
    m |= uint64_t{1} << 52;
    shift = 1075 - biased;
  }
  // A value below 2^-75 is far below half of 10^-10.
  if (shift >= 128) return 0;
  // A double below 10^9 has shift >= 23, so both shifts below are in range. The bits shifted
  // out, moved to the top, compare with a half as they are.
  unsigned __int128 n = static_cast<unsigned __int128>(m) * kTenDecimals;
  auto scaled = static_cast<uint64_t>(n >> shift);
  unsigned __int128 rest = n << (128 - shift);
  constexpr unsigned __int128 kHalf = static_cast<unsigned __int128>(1) << 127;
  if (rest > kHalf || (rest == kHalf && (scaled & 1))) ++scaled;
  return scaled;
}

// The digits of a whole number; the usual one or two without the general conversion. Inlined
// into both writers, which call it for every number.
[[gnu::always_inline]] inline char* write_whole(char* out, uint64_t whole) {
  if (whole < 10) {
    *out = static_cast<char>('0' + whole);
    return out + 1;
  }
  if (whole < 100) {
    std::memcpy(out, kFuzzyTwoDigits + 2 * whole, 2);
    return out + 2;
  }
  return std::to_chars(out, out + 20, whole).ptr;
}

// `digits` decimals of `v`, leading zeros kept, written from the last two at a time.
char* write_decimals(char* out, uint32_t v, int digits) {
  char* end = out + digits;
  for (; digits >= 2; digits -= 2) {
    std::memcpy(out + digits - 2, kFuzzyTwoDigits + 2 * (v % 100), 2);
    v /= 100;
  }
  if (digits == 1) *out = static_cast<char>('0' + v);
  return end;
}

// Five decimals of `v` (below 10^5), leading zeros kept.
void write_five_decimals(char* out, uint32_t v) { write_decimals(out, v, 5); }

// The same for a `v` that is not zero, without the trailing zeros (at most four), which come
// off in fixed steps.
char* write_five_decimals_trimmed(char* out, uint32_t v) {
  int digits = 5;
  if (v % 100 == 0) {
    v /= 100;
    digits -= 2;
    if (v % 100 == 0) {
      v /= 100;
      digits -= 2;
    }
  }
  if (v % 10 == 0) {
    v /= 10;
    digits -= 1;
  }
  return write_decimals(out, v, digits);
}

[[gnu::noinline]] char* write_other_text(char* out, double x, bool omit_leading_zero) {
  // Not a whole number below 2^53.
  double magnitude = std::fabs(x);
  if (magnitude < 1e9) {
    // The same digits as the general conversion, from integer arithmetic.
    uint64_t scaled = scaled_ten_decimals(magnitude);
    if (scaled == 0) {
      *out = '0';
      return out + 1;
    }
    // Sign, whole part, then "." and up to ten decimals without trailing zeros.
    if (x < 0) *out++ = '-';
    uint64_t whole = scaled / kTenDecimals;
    uint64_t fraction = scaled % kTenDecimals;
    // Only a text that still reads "0." after rounding loses its zero: 0.99999999999 is "1".
    if (whole != 0 || !omit_leading_zero || fraction == 0) out = write_whole(out, whole);
    if (fraction != 0) {
      // Two halves of five decimals in 32-bit arithmetic: the first written whole unless the
      // second is zero, the last that is not zero without its trailing zeros.
      *out++ = '.';
      const auto first = static_cast<uint32_t>(fraction / 100000);
      const auto second = static_cast<uint32_t>(fraction % 100000);
      if (second == 0) return write_five_decimals_trimmed(out, first);
      write_five_decimals(out, first);
      return write_five_decimals_trimmed(out + 5, second);
    }
    return out;
  }
  // At least 10^9 and not below 2^53 or not whole, NaN and the infinities.
  return FuzzyFloat::write_text_in_general(out, x, omit_leading_zero);
}

}  // namespace

// The general steps: the sign, the fixed-point text of |x| with ten decimals (correctly
// rounded, ties to even), its "0." losing the "0" when asked, trailing zeros and point removed,
// and "0" for a text left empty, "-" or "-0".
char* FuzzyFloat::write_text_in_general(char* out, double x, bool omit_leading_zero) {
  auto put = [](char* at, std::string_view text) {
    std::memcpy(at, text.data(), text.size());
    return at + text.size();
  };
  if (std::isinf(x)) return put(out, std::signbit(x) ? "-Infinity" : "Infinity");
  if (std::isnan(x)) return put(out, "NaN");
  char* const begin = out;
  if (x < 0) *out++ = '-';
  char* digits = out;
  char* end = std::to_chars(digits, begin + FuzzyFloat::kMaxTextSize, std::fabs(x), std::chars_format::fixed, 10).ptr;
  if (omit_leading_zero && digits[0] == '0' && digits[1] == '.') {
    std::memmove(digits, digits + 1, static_cast<size_t>(end - digits - 1));
    --end;
  }
  while (end > digits && end[-1] == '0') --end;
  if (end > digits && end[-1] == '.') --end;
  const std::string_view text(begin, static_cast<size_t>(end - begin));
  if (text.empty() || text == "-" || text == "-0") return put(begin, "0");
  return end;
}

// Shortcut: whole numbers, most numbers of a stylesheet, need no fraction at all and take the
// short way here; the rest below 10^9 are written from integer arithmetic (`write_other_text`),
// and only the rest of those by the general conversion. All of it stands beside
// `write_text_in_general`, the general steps, which every number takes with the switch off.
// Compared by compiler/tests/value/number_test.cpp (NumberText: the digit rule's cases both
// ways, many numbers against the general conversion) and the differential test
// (compiler/tests/differential/).
char* FuzzyFloat::write_text(char* out, double x, bool omit_leading_zero) {
  if (!shortcuts_on()) return write_text_in_general(out, x, omit_leading_zero);
  // Below 2^53 every whole double fits the integer; NaN fails the comparison.
  double magnitude = std::fabs(x);
  if (magnitude < 9007199254740992.0 && static_cast<double>(static_cast<int64_t>(magnitude)) == magnitude) {
    if (magnitude != 0 && x < 0) *out++ = '-';
    return write_whole(out, static_cast<uint64_t>(magnitude));
  }
  return write_other_text(out, x, omit_leading_zero);
}

void FuzzyFloat::write_text(std::string& out, double x, bool omit_leading_zero) {
  char text[kMaxTextSize];
  char* end = write_text(text, x, omit_leading_zero);
  out.append(text, static_cast<size_t>(end - text));
}

std::string FuzzyFloat::to_text(double x, bool omit_leading_zero) {
  std::string out;
  write_text(out, x, omit_leading_zero);
  return out;
}

void FuzzyFloat::write_debug(std::string& out) const {
  out += "Number( ";
  write_text(out, value, false);
  out += " )";
}

}  // namespace tovin
