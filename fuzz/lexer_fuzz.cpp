// Checks the lexer against itself on arbitrary bytes: reading forwards, backwards, with
// lookahead from saved cursors and as raw text must all give the same characters.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lexer/lexer.h"
#include "utils/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // Spans count from base and cursors from 0, so each comparison below adds base to a cursor.
  const uint32_t base = 1;
  auto made = tovin::Lexer::new_from_string(text, tovin::SourceSpan(base, base + static_cast<uint32_t>(size)));
  if (!made.ok()) return 0;  // not UTF-8
  tovin::Lexer lexer = std::move(made).take_value();

  // cursors[i] is where chars[i] starts; the later passes rely on this pairing.
  std::vector<uint32_t> chars, cursors;
  while (!lexer.at_end()) {
    cursors.push_back(lexer.cursor());
    chars.push_back(lexer.next());
  }
  std::string rebuilt;
  for (uint32_t c : chars) tovin::append_utf8(rebuilt, c);
  // The extra next() at the end must not move the cursor, as the backward walk starts by expecting
  // the last character behind it.
  if (lexer.raw_text(0) != rebuilt || lexer.next() != tovin::kEndOfInput) __builtin_trap();

  for (size_t i = chars.size(); i-- > 0;) {
    if (lexer.peek_previous() != chars[i]) __builtin_trap();
    if (lexer.prev_span().begin != base + cursors[i]) __builtin_trap();
    lexer.step_back(1);
    if (lexer.cursor() != cursors[i] || lexer.peek() != chars[i]) __builtin_trap();
  }
  if (lexer.peek_previous() != tovin::kEndOfInput) __builtin_trap();

  // The stride grows with i: 0 to 16 are all visited, then 18, 20 up to 32, then 35, so long
  // inputs need few probes.
  for (size_t i = 0; i < chars.size(); i += 1 + i / 16) {
    lexer.set_cursor(cursors[i]);
    for (uint32_t k = 0; k < 4; ++k) {
      uint32_t expected = i + k < chars.size() ? chars[i + k] : tovin::kEndOfInput;
      if (lexer.peek_n(k) != expected) __builtin_trap();
    }
    tovin::SourceSpan span = lexer.current_span();
    // An upper bound only: the span may stop short of the next character's start, or of size for
    // the last one.
    uint32_t end = i + 1 < cursors.size() ? cursors[i + 1] : static_cast<uint32_t>(size);
    if (span.begin != base + cursors[i] || span.end > base + end || span.is_empty()) __builtin_trap();
  }
  return 0;
}
