/*
 * Checks a lexer that walks source text with a byte cursor, decoding UTF-8 and folding CR, FF and
 * CR LF into newlines as it reads, together with the character helpers beside it. The cursor is
 * the shared state: next() advances it, step_back() and set_cursor() move it, and raw_text() and
 * span_from() end at it, so the order of calls within a case matters. Many cases build their lexer
 * at a non-zero span base and compare spans through an offset helper. The later ones cover derived
 * text, files, moves and the refusal of malformed or oversized input.
 */
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "error/sass_error.h"
#include "source/source_map.h"
#include "lexer/lexer.h"
#include "utils/chars.h"
#include "utils/debug_text.h"
#include "utils/utf8.h"

namespace tovin::lexer_test {
namespace {

// A non-zero base exposes a span that forgot to add its start: byte 1 must come out as 101, not 1.
constexpr uint32_t kBase = 100;

// Renders a case's text for failure messages, where raw control characters or broken UTF-8 would
// be hard to read.
std::string debug_text(std::string_view s) {
  std::string out;
  debug_quoted(out, s);
  return out;
}

// The span is exactly as long as the text, so byte offsets map one to one: "ab" gets 100 to 102.
// Pass only text that should be accepted, because EXPECT_TRUE records a failure without returning
// and the value is taken regardless.
Lexer lex(std::string_view text) {
  auto r = Lexer::new_from_string(text, SourceSpan(kBase, kBase + static_cast<uint32_t>(text.size())));
  EXPECT_TRUE(r.ok());
  return std::move(r).take_value();
}

// Offsets count from the start of the text, with the end exclusive: rel(1, 2) is 101 to 102.
SourceSpan rel(uint32_t b, uint32_t e) { return {kBase + b, kBase + e}; }

// Reads every character, recording the cursor before each read.
struct Read {
  std::u32string chars;
  // cursors[i] is the byte where chars[i] starts. The end position is not recorded, so both fields
  // have the same length.
  std::vector<uint32_t> cursors;
};
// Reads from the current cursor and leaves it at the end; callers rely on that for the raw_text()
// and backward checks that follow.
Read read_all(Lexer& l) {
  Read r;
  while (!l.at_end()) {
    // Has to come before next(), which moves the cursor past the character.
    r.cursors.push_back(l.cursor());
    r.chars += static_cast<char32_t>(l.next());
  }
  return r;
}

TEST(Lexer, NewlinesAreNormalisedAndCursorsCountBytes) {
  Lexer l = lex("a\r\nb");
  Read r = read_all(l);
  EXPECT_EQ(r.chars, U"a\nb");
  // CR LF fills bytes 1 and 2 but reads as one character, so b starts at 3.
  EXPECT_EQ(r.cursors, (std::vector<uint32_t>{0, 1, 3}));
  EXPECT_EQ(l.span_at(1), rel(1, 2));  // the CR LF character is one byte long
  // raw_text() runs up to the cursor, now at the end, and shows the newline in its normalised
  // form.
  EXPECT_EQ(l.raw_text(0), "a\nb");
  EXPECT_EQ(l.peek_previous(), 'b');
  l.set_cursor(3);
  EXPECT_EQ(l.peek_previous(), '\n');  // backwards over CR LF as one character
  EXPECT_EQ(l.prev_span(), rel(1, 2));
  // The cursor equals the start, so nothing is consumed and the span joins both neighbours: the
  // newline begins at 1 and b ends at 4.
  EXPECT_EQ(l.span_from(3), rel(1, 4));

  struct Case {
    const char* text;
    std::u32string chars;
    const char* raw;
  };
  // Only CR directly followed by LF pairs up. "\r\r\n" is a lone CR and then a pair, two newlines,
  // and "\n\r" is two as well.
  for (const Case& c : {Case{"\f", U"\n", "\n"}, Case{"\r", U"\n", "\n"}, Case{"\r\r\n", U"\n\n", "\n\n"},
                        Case{"\n\r", U"\n\n", "\n\n"}, Case{"x\r", U"x\n", "x\n"},
                        Case{"a\fb\r\n\r\nc\r", U"a\nb\n\nc\n", "a\nb\n\nc\n"}}) {
    Lexer l2 = lex(c.text);
    EXPECT_EQ(read_all(l2).chars, c.chars) << debug_text(c.text);
    EXPECT_EQ(l2.raw_text(0), c.raw) << debug_text(c.text);
    // Backwards, character by character, gives the same characters.
    std::u32string back;
    while (l2.cursor() > 0) {
      // The walk goes from last to first, so each character is put in front to restore reading
      // order.
      back.insert(back.begin(), static_cast<char32_t>(l2.peek_previous()));
      l2.step_back(1);
    }
    EXPECT_EQ(back, c.chars) << debug_text(c.text);
  }
}

TEST(Lexer, ReadsAtTheEdges) {
  Lexer l = lex("ab");
  EXPECT_EQ(l.peek_previous(), kEndOfInput);
  EXPECT_EQ(l.peek_n(1), 'b');
  EXPECT_EQ(l.peek_n(2), kEndOfInput);
  // The largest possible count must give end of input, not a read beyond the text.
  EXPECT_EQ(l.peek_n(0xFFFFFFFFu), kEndOfInput);
  EXPECT_TRUE(l.next_is('a'));
  EXPECT_EQ(l.next(), 'a');
  EXPECT_EQ(l.next(), 'b');
  EXPECT_EQ(l.peek_previous(), 'b');
  // Reading at the end returns the sentinel and leaves the cursor where it is.
  EXPECT_EQ(l.next(), kEndOfInput);
  EXPECT_EQ(l.cursor(), 2u);
  // The sentinel does not count as a matching character, even with the cursor at the end.
  EXPECT_FALSE(l.next_is(kEndOfInput));
  EXPECT_TRUE(l.at_end());
  l.set_cursor(99);  // clamped
  EXPECT_EQ(l.cursor(), 2u);
  // A start beyond the cursor gives empty text instead of an inverted range.
  EXPECT_EQ(l.raw_text(5), "");
  l.step_back(5);  // stops at the start
  EXPECT_EQ(l.cursor(), 0u);
}

TEST(Lexer, MultiByteCharactersAreDecodedWhereRead) {
  Lexer l = lex("a\u00e9\u20ac\U0001F600z");  // 1, 2, 3, 4 bytes, then 1
  // peek_n() counts characters, not bytes: peek_n(3) passes 1 + 2 + 3 bytes to reach the character
  // at byte 6.
  EXPECT_EQ(l.peek_n(1), 0xE9u);
  EXPECT_EQ(l.peek_n(2), 0x20ACu);
  EXPECT_EQ(l.peek_n(3), 0x1F600u);
  EXPECT_EQ(l.peek_n(4), 'z');
  EXPECT_EQ(l.peek_n(5), kEndOfInput);
  Read r = read_all(l);
  EXPECT_EQ(r.chars, U"a\u00e9\u20ac\U0001F600z");
  EXPECT_EQ(r.cursors, (std::vector<uint32_t>{0, 1, 3, 6, 10}));
  EXPECT_EQ(l.span_at(1), rel(1, 3));
  EXPECT_EQ(l.span_at(3), rel(3, 6));
  EXPECT_EQ(l.span_at(6), rel(6, 10));
  EXPECT_EQ(l.span_at(10), rel(10, 11));
  EXPECT_EQ(l.raw_text(1), "\u00e9\u20ac\U0001F600z");

  // Backwards over each width.
  const uint32_t previous[] = {'z', 0x1F600, 0x20AC, 0xE9, 'a'};
  const SourceSpan spans[] = {rel(10, 11), rel(6, 10), rel(3, 6), rel(1, 3), rel(0, 1)};
  // Starts from the end, where read_all() left the cursor. Each step moves one character, so the
  // cursor goes 11, 10, 6, 3, 1, 0.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(l.peek_previous(), previous[i]) << i;
    EXPECT_EQ(l.prev_span(), spans[i]) << i;
    l.step_back(1);
  }
  EXPECT_EQ(l.cursor(), 0u);

  // Past the end, the current span is the last character's, whatever its width.
  Lexer wide_last = lex("x\u20ac");
  wide_last.set_cursor(4);
  EXPECT_EQ(wide_last.current_span(), rel(1, 4));
}

// From every saved cursor, each lookahead and the previous character agree with a plain
// forward read.
TEST(Lexer, LookaheadFromEverySavedCursorAgreesWithReading) {
  // Mixes CR LF, FF and lone CRs with characters of one to four bytes, so that neighbours differ
  // in width.
  const std::string text = "a\r\n\u00e9\f\r\U0001F600 \u20ac\rz";
  Lexer l = lex(text);
  Read r = read_all(l);
  const size_t count = r.chars.size();
  // i == count stands for the end of the text, which has no recorded cursor; text.size() is used
  // there.
  for (size_t i = 0; i <= count; ++i) {
    l.set_cursor(i < count ? r.cursors[i] : static_cast<uint32_t>(text.size()));
    // k goes one beyond the end position, so both the end itself and a place past it must give the
    // sentinel.
    for (size_t k = 0; k <= count - i + 1; ++k) {
      uint32_t expected = i + k < count ? static_cast<uint32_t>(r.chars[i + k]) : kEndOfInput;
      EXPECT_EQ(l.peek_n(static_cast<uint32_t>(k)), expected) << i << "+" << k;
    }
    EXPECT_EQ(l.peek(), l.peek_n(0));
    EXPECT_EQ(l.peek_previous(), i > 0 ? static_cast<uint32_t>(r.chars[i - 1]) : kEndOfInput) << i;
    EXPECT_EQ(l.at_end(), i == count);
  }
}

TEST(Lexer, SpanEdgeCases) {
  Lexer l = lex("abcdefg");
  l.set_cursor(5);
  EXPECT_EQ(l.span_from(5), rel(4, 6));  // nothing consumed: the characters before and at 5
  EXPECT_EQ(l.span_from(2), rel(2, 5));
  l.set_cursor(0);
  // The first character has no predecessor, so the span covers it alone.
  EXPECT_EQ(l.span_from(0), rel(0, 1));
  EXPECT_EQ(l.prev_span(), rel(0, 1));
  l.set_cursor(7);
  EXPECT_EQ(l.current_span(), rel(6, 7));  // past the end: the last character
  EXPECT_EQ(l.span_from(7), rel(6, 7));
  EXPECT_EQ(l.span_from(0), rel(0, 7));

  Lexer empty = lex("");
  // With no character to point at, the span collapses to an empty one at the base.
  EXPECT_EQ(empty.current_span(), SourceSpan::empty_at(kBase));
  EXPECT_EQ(empty.span_from(0), SourceSpan::empty_at(kBase));
  EXPECT_EQ(empty.peek(), kEndOfInput);
  EXPECT_EQ(empty.peek_previous(), kEndOfInput);
}

TEST(Lexer, ControlCharactersReadAsThemselves) {
  // The explicit length keeps the leading NUL, at which a plain C string would already stop.
  const std::string text("\0\x01\x0b\x0e\x7f", 5);
  Lexer l = lex(text);
  EXPECT_EQ(read_all(l).chars, std::u32string(U"\0\x01\x0b\x0e\x7f", 5));

  // Every ASCII byte but CR and FF is one character, itself.
  std::string ascii;
  std::u32string expected;
  for (char32_t b = 0; b < 0x80; ++b) {
    if (b == '\r' || b == '\f') continue;
    ascii += static_cast<char>(b);
    expected += b;
  }
  Lexer all = lex(ascii);
  EXPECT_EQ(read_all(all).chars, expected);
}

TEST(Lexer, DerivedTextMapsIntoItsSpanOnlyWhenItFits) {
  // Text shorter than its span still maps byte for byte from the span's start; 13 to 20 stay
  // unused.
  auto wide = Lexer::new_from_string("abc", SourceSpan(10, 20)).take_value();
  EXPECT_FALSE(wide.whole_span());
  EXPECT_EQ(wide.span_at(1), SourceSpan(11, 12));
  wide.set_cursor(3);
  EXPECT_EQ(wide.span_from(0), SourceSpan(10, 13));

  auto exact = Lexer::new_from_string("abc", SourceSpan(10, 13)).take_value();
  EXPECT_FALSE(exact.whole_span());

  // Three bytes do not fit a two-byte span, so positions cannot be mapped and every span asked for
  // below is the whole 10 to 12.
  auto narrow = Lexer::new_from_string("abc", SourceSpan(10, 12)).take_value();
  EXPECT_TRUE(narrow.whole_span());
  EXPECT_EQ(narrow.span_at(1), SourceSpan(10, 12));
  EXPECT_EQ(narrow.current_span(), SourceSpan(10, 12));
  narrow.set_cursor(2);
  EXPECT_EQ(narrow.span_from(1), SourceSpan(10, 12));

  // The end lies before the start. Unsigned 10 - 12 would wrap to a huge length that seems to fit,
  // so this must count as not fitting.
  auto reversed = Lexer::new_from_string("abc", SourceSpan(12, 10)).take_value();
  EXPECT_TRUE(reversed.whole_span());
}

TEST(Lexer, FromFileUsesTheFileSpan) {
  SourceMap map;
  // Added first so that the file under test is not the one at the start of the map.
  map.add_file("first.scss", "x");
  SourceFilePtr f = map.add_file("second.scss", "ab");
  auto l = Lexer::from_file(*f).take_value();
  EXPECT_EQ(l.span(), f->span());
  EXPECT_EQ(l.span_at(1), SourceSpan(f->begin() + 1, f->begin() + 2));
}

TEST(Lexer, KeepsItsFileAlive) {
  // Declared outside the block so that it outlives the map; the reads below work only if the lexer
  // itself keeps the text alive.
  Lexer l;
  {
    SourceMap map;
    l = Lexer::from_file(*map.add_file("gone.scss", "a\u00e9b")).take_value();
  }
  l.next();
  EXPECT_EQ(l.next(), 0xE9u);
  EXPECT_EQ(l.raw_text(0), "a\u00e9");
}

TEST(Lexer, MovedFromLexerReadsAsEmpty) {
  Lexer a = lex("xy");
  // Advancing first shows that the move carries the cursor along: b stands at 1 while a is back at
  // 0.
  a.next();
  Lexer b = std::move(a);
  EXPECT_EQ(b.cursor(), 1u);
  EXPECT_EQ(b.peek(), 'y');
  EXPECT_EQ(a.peek(), kEndOfInput);  // NOLINT(bugprone-use-after-move)
  EXPECT_EQ(a.cursor(), 0u);
}

// Copies the bytes into a buffer of exactly their size, so that a read past the end is
// caught by the address sanitizer.
Result<Lexer> lex_exact(const std::string& bytes) {
  // A std::string ends in a NUL of its own, which would hide a read one byte too far. The buffer
  // is freed on return, so callers look only at the outcome and read no text through the lexer.
  auto buffer = std::make_unique<char[]>(bytes.size());
  std::copy(bytes.begin(), bytes.end(), buffer.get());
  std::string_view view(buffer.get(), bytes.size());
  return Lexer::new_from_string(view, SourceSpan(0, static_cast<uint32_t>(bytes.size())));
}

TEST(Lexer, RefusesMalformedUtf8) {
  struct Case {
    std::string bytes;
    // Where the bad sequence starts, not the byte that breaks it: "\xC3(" gives 0 although the
    // bracket is at 1.
    size_t bad_offset;
  };
  const Case cases[] = {
      {"a\x80", 1},                  // stray continuation byte
      {"ab\xC3", 2},                 // truncated at the end
      {"\xE2\x82", 0},               // truncated 3-byte form
      {"\xF0\x9F\x98", 0},           // truncated 4-byte form
      {"\xC3(", 0},                  // bad continuation
      {"\xC0\x80", 0},               // overlong NUL
      {"\xE0\x80\x80", 0},           // overlong 3-byte
      {"\xF0\x80\x80\x80", 0},       // overlong 4-byte
      {"x\xED\xA0\x80", 1},          // surrogate
      {"\xF4\x90\x80\x80", 0},       // above U+10FFFF
      {"\xF5\x80\x80\x80", 0},       // invalid lead
      {"\xFF", 0},
      {"12345678\x80", 8},           // after the eight-byte ASCII skip
  };
  for (const Case& c : cases) {
    auto r = lex_exact(c.bytes);
    ASSERT_FALSE(r.ok()) << debug_text(c.bytes);
    auto* e = std::get_if<SassError::FromUtf8Error>(&r.error().kind);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->text, "Invalid UTF-8 character at byte offset " + std::to_string(c.bad_offset) + ".");
    EXPECT_EQ(find_invalid_utf8(c.bytes), c.bad_offset);
    // The rendered text leaves the offset out; it is found only in the error's kind.
    EXPECT_EQ(r.error().text(), "Error: Invalid UTF-8.\n");
    EXPECT_FALSE(Lexer::check_text(c.bytes).ok());
  }
  // Valid neighbours of the refused forms: U+D7FF and U+E000 on either side of the surrogates,
  // U+10FFFF as the highest code point and U+0080 as the lowest two-byte one.
  for (const std::string& ok : std::initializer_list<std::string>{"", "plain ascii text!", "\xED\x9F\xBF", "\xEE\x80\x80", "\xF4\x8F\xBF\xBF",
                         "\xC2\x80", std::string("nul\0byte", 8)}) {
    EXPECT_TRUE(lex_exact(ok).ok()) << debug_text(ok);
    EXPECT_EQ(find_invalid_utf8(ok), std::string_view::npos);
  }

  SourceMap map;
  SourceFilePtr f = map.add_file("bad.scss", "a {\xFF}");
  EXPECT_FALSE(Lexer::from_file(*f).ok());
}

TEST(Lexer, RefusesTextOf4GiB) {
  // Address space only: the check is made before a byte is read.
  size_t size = (size_t{1} << 32);
  void* mem = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (mem == MAP_FAILED) GTEST_SKIP() << "cannot reserve 4 GiB of address space";
  std::string_view huge(static_cast<const char*>(mem), size);
  // The span has nothing to do with the size; it is there to show that the error carries the span
  // it was given.
  auto r = Lexer::new_from_string(huge, SourceSpan(1, 5));
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().message(), "Source text too large: 4 GiB or more.");
  EXPECT_EQ(*r.error().span(), SourceSpan(1, 5));
  EXPECT_FALSE(Lexer::check_text(huge).ok());
  // huge points into this mapping, so it is released only after the last check.
  munmap(mem, size);
}

TEST(Chars, Classes) {
  EXPECT_TRUE(is_name_start('_'));
  EXPECT_TRUE(is_name_start('Z'));
  EXPECT_TRUE(is_name_start(0x80));
  EXPECT_TRUE(is_name_start(0x10FFFF));
  EXPECT_FALSE(is_name_start(kEndOfInput));
  EXPECT_FALSE(is_name(kEndOfInput));
  EXPECT_FALSE(is_name_start('-'));
  EXPECT_FALSE(is_name_start('9'));
  // '@' and '[' sit directly before 'A' and after 'Z' in ASCII, which catches a range that is off
  // by one.
  EXPECT_FALSE(is_name_start('@'));
  EXPECT_FALSE(is_name_start('['));
  EXPECT_TRUE(is_name('-'));
  EXPECT_TRUE(is_name('0'));
  EXPECT_FALSE(is_name('.'));

  // Going past 0xFF catches a classifier that cuts its input to a byte: 0x130 would then pass for
  // '0'.
  for (uint32_t c = 0; c < 0x200; ++c) {
    bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    EXPECT_EQ(is_hex_digit(c), hex) << c;
    bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    EXPECT_EQ(is_ascii_letter(c), letter) << c;
  }
  EXPECT_EQ(hex_char_value('0'), 0u);
  EXPECT_EQ(hex_char_value('9'), 9u);
  EXPECT_EQ(hex_char_value('a'), 10u);
  EXPECT_EQ(hex_char_value('F'), 15u);

  EXPECT_TRUE(chars_match(false, 'A', 'a'));
  EXPECT_FALSE(chars_match(true, 'A', 'a'));
  // '[' and '{' differ by 0x20, just as 'A' and 'a' do, so flipping that bit without a letter
  // check would match them.
  EXPECT_FALSE(chars_match(false, '[', '{'));  // only letters fold
  EXPECT_FALSE(chars_match(false, 0xC9, 0xE9));

  std::string hex;
  // Zero must still give one digit, and the comma shows that each call appends without padding.
  append_lower_hex(hex, 0);
  hex += ',';
  append_lower_hex(hex, 0x10FFFF);
  EXPECT_EQ(hex, "0,10ffff");
}

}  // namespace
}  // namespace tovin::lexer_test
