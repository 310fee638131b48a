#pragma once
#include <cstdint>

namespace tovin {

// What every read returns at or past the end of input: one past the largest scalar value,
// so it never equals a real character.
inline constexpr uint32_t kEndOfInput = 0x110000;

// One character of the input: its scalar value (newlines normalised) and its byte offset
// from the start of the text. Kept to two words: spans are derived from it on demand.
struct Token {
  uint32_t code_point;
  uint32_t offset;
};
static_assert(sizeof(Token) == 8);

}  // namespace tovin
