/*
 * Collects hexadecimal digits lowest first, then appends them reversed.
 */
#include "utils/chars.h"

namespace tovin {

void append_lower_hex(std::string& out, uint32_t value) {
  // Eight digits cover all 32 bits.
  char digits[8];
  int n = 0;
  do {
    digits[n++] = "0123456789abcdef"[value & 0xF];
    value >>= 4;
  } while (value != 0);
  while (n > 0) out += digits[--n];
}

}  // namespace tovin
