#include "value/fuzzy_float.h"

#include <charconv>
#include <cmath>
#include <cstdint>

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

void FuzzyFloat::write_text(std::string& out, double x, bool omit_leading_zero) {
  if (std::isinf(x)) {
    out += std::signbit(x) ? "-Infinity" : "Infinity";
    return;
  }
  if (std::isnan(x)) {
    out += "NaN";
    return;
  }
  // Whole numbers, most numbers of a stylesheet, have the same digits without the fixed-point
  // conversion, which costs several times more. Below 2^53 every whole double fits the integer.
  double magnitude = std::fabs(x);
  if (magnitude < 9007199254740992.0 && magnitude == std::floor(magnitude)) {
    if (magnitude != 0 && x < 0) out += '-';
    char digits[20];
    auto whole = std::to_chars(digits, digits + sizeof digits, static_cast<uint64_t>(magnitude));
    out.append(digits, whole.ptr);
    return;
  }
  // The largest finite double has 309 integer digits; with the point and 10 decimals the text
  // fits well within the buffer.
  char buf[352];
  auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::fixed, 10);
  const char* begin = buf;
  const char* end = res.ptr;
  // Only a text that still reads "0." after rounding loses its zero: 0.99999999999 is "1".
  if (omit_leading_zero && end - begin >= 2 && begin[0] == '0' && begin[1] == '.') ++begin;
  while (end > begin && end[-1] == '0') --end;
  if (end > begin && end[-1] == '.') --end;
  bool is_zero = end == begin || (end - begin == 1 && begin[0] == '0');
  if (is_zero) {
    out += '0';
    return;
  }
  if (x < 0) out += '-';
  out.append(begin, end);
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
