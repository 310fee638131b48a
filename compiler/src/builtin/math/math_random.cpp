// random: a fraction from 52 random bits, or a uniform integer by widening multiplication.
#include <bit>
#include <cstdint>
#include <string>

#include "builtin/argument_assert.h"
#include "builtin/math/math_functions.h"
#include "error/sass_error.h"
#include "utils/random_generator.h"
#include "value/argument_result.h"
#include "value/fuzzy_float.h"

namespace tovin {

namespace {

double math_random_fraction() {
  // The exponent bits of 1.0 with an empty mantissa, so OR-ing in a 52-bit number gives a double
  // in [1, 2).
  constexpr uint64_t kOneBits = 0x3FF0000000000000ULL;  // the double 1.0
  double x;
  do {
    // The shift by 12 clears the sign and exponent positions, leaving 52 random mantissa bits;
    // subtracting 1.0 then moves [1, 2) to [0, 1) in even steps of 2^-52.
    x = std::bit_cast<double>((random_next_u64() >> 12) | kOneBits) - 1.0;
  } while (!(x < 1.0));
  return x;
}

// Uniform in [1, n]; n >= 1. Rejects the low products that would bias the high half.
uint64_t math_random_up_to(uint64_t n) {
  // For n = 3 there are 62 leading zeros, so the zone ends just below 3 << 62. An n of 0 would
  // shift by 64, which is undefined, hence the precondition.
  uint64_t zone = (n << std::countl_zero(n)) - 1;
  while (true) {
    unsigned __int128 product = static_cast<unsigned __int128>(random_next_u64()) * n;
    // The high 64 bits lie in 0 to n - 1, and the + 1 moves them to 1 to n.
    if (static_cast<uint64_t>(product) <= zone) return static_cast<uint64_t>(product >> 64) + 1;
  }
}

}  // namespace

Result<SassValue> math_random(ArgumentResult&& arguments, BuiltinContext&) {
  TOVIN_TRY(arguments.max_args(1));
  SassValue limit = arguments.default_arg(0, "limit", SassValue::null());
  if (limit.is_null()) return SassValue::number(math_random_fraction());
  SassNumber number = TOVIN_TRY(assert_number_argument(limit, "limit", arguments.span));
  int64_t n = TOVIN_TRY(assert_int_argument(number, "limit", arguments.span));
  if (fuzzy_equals_one(number.value())) return SassValue::number(1);
  // Testing n < 1 as well upholds the precondition of math_random_up_to before the cast to
  // unsigned.
  if (number.num.is_zero() || number.num.is_negative() || n < 1) {
    std::string message = "$limit: Must be greater than 0, was ";
    message += FuzzyFloat::to_expanded_text(number.value());
    message += '.';
    return SassError::from_message(std::move(message), arguments.span);
  }
  return SassValue::number(static_cast<double>(math_random_up_to(static_cast<uint64_t>(n))));
}

}  // namespace tovin
