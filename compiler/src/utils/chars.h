#pragma once

namespace tovin {

// The lower-case hexadecimal character of a digit 0..15.
constexpr char hex_digit_char(unsigned d) { return static_cast<char>(d < 10 ? '0' + d : 'a' + (d - 10)); }

}  // namespace tovin
