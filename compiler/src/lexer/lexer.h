#pragma once
// The byte-offset cursor over a source text that every parser reads through.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "error/result.h"
#include "lexer/byte_runs.h"
#include "source/source_map.h"
#include "source/source_span.h"
#include "utils/rc.h"

namespace tovin {

// What every read returns at or past the end of input: one past the largest scalar value,
// so it never equals a real character.
inline constexpr uint32_t kEndOfInput = 0x110000;

// The character stream of every parser: the source bytes read in place through a byte-offset
// cursor, and the span of the text in the source map. Nothing is stored per character: ASCII
// is read as it is, other characters are decoded where they are read. CR, CR LF and FF each
// read as one "\n" (CR LF is one character of two bytes); past the end every read gives
// kEndOfInput. Reads never fail and never allocate.
//
// A position is saved with cursor() and restored with set_cursor(); a cursor is opaque (a
// byte offset, always at a character's start), so it is only ever a saved one, never
// computed: step_back() moves back by characters.
//
// Lexers are only made by the factories, which refuse text that is not well-formed UTF-8
// (a FromUtf8Error) or that is 4 GiB or larger (offsets are 32-bit).
class Lexer {
 public:
  // An empty text at an empty span; a placeholder for a lexer to be swapped in.
  Lexer() = default;

  // Reads a registered file's text; spans lie in the file's span. The lexer keeps the file
  // alive.
  static Result<Lexer> from_file(const SourceFile& file);
  // Reads derived text whose source is the given span. The text is read in place and must
  // outlive the lexer. When the span is shorter than the text, positions cannot be mapped
  // one to one and every span reported is the whole given span.
  static Result<Lexer> new_from_string(std::string_view text, SourceSpan span);
  // A temporary string would be gone before the lexer reads it.
  template <class S>
    requires std::is_same_v<S, std::string>
  static Result<Lexer> new_from_string(S&& text, SourceSpan span) = delete;

  // The checks the factories make, for callers that want them before registering a file:
  // a FromUtf8Error naming the first bad byte, or a raw error at span for a text too large.
  static Status check_text(std::string_view text, SourceSpan span = {});

  Lexer(Lexer&& other) noexcept { *this = std::move(other); }
  Lexer& operator=(Lexer&& other) noexcept;
  Lexer(const Lexer&) = delete;
  Lexer& operator=(const Lexer&) = delete;

  // Reading. The character at the cursor is decoded once, when the cursor reaches it.
  uint32_t peek() const { return current_; }
  // The character n characters after the cursor (n = 0 is the cursor).
  uint32_t peek_n(uint32_t n) const {
    if (n == 0) return current_;
    if (n == 1) return next_ < size_ ? read_at(next_) : kEndOfInput;
    return peek_far(n);
  }
  uint32_t next() {
    uint32_t c = current_;
    if (cursor_ < size_) move_to(next_);
    return c;
  }
  // The character before the cursor, or kEndOfInput at the start.
  uint32_t peek_previous() const {
    if (cursor_ == 0) return kEndOfInput;
    uint32_t b = data_[cursor_ - 1];
    if (b >= 0x80) return decode(data_, size_, before(data_, cursor_));
    // The LF of a CR LF reads as the newline it is part of.
    return b == '\r' || b == '\f' ? uint32_t{'\n'} : b;
  }
  bool next_is(uint32_t ch) const { return current_ == ch && cursor_ < size_; }
  bool at_end() const { return cursor_ >= size_; }

  // Skips spaces, tabs and newlines (CR and FF included), and with newlines off only spaces
  // and tabs, reading the bytes directly.
  void skip_whitespace(bool newlines) {
    // Mostly there is none or one byte of it: that is read here, a longer run out of line.
    const uint8_t classes = newlines ? byte_runs::kAnyWhitespace : byte_runs::kBlank;
    uint32_t at = cursor_;
    if (at >= size_ || !byte_runs::has_class(data_[at], classes)) return;
    ++at;
    if (at < size_ && byte_runs::has_class(data_[at], classes)) {
      skip_whitespace_run(at, newlines);
    } else {
      move_to(at);
    }
  }
  // Skips ASCII digits.
  void skip_ascii_digits() {
    uint32_t at = cursor_;
    while (at < size_ && data_[at] - uint32_t{'0'} <= 9) ++at;
    if (at != cursor_) move_to(at);
  }

  // Saving and restoring a position. A cursor past the end is clamped to the end.
  uint32_t cursor() const { return cursor_; }
  void set_cursor(uint32_t cursor) {
    if (cursor < size_) {
      move_within(cursor);
    } else {
      move_to(size_);
    }
  }
  // Moves the cursor back over n characters (not before the start).
  void step_back(uint32_t n) {
    uint32_t at = cursor_;
    for (; n > 0 && at > 0; --n) at = before(data_, at);
    move_to(at);
  }

  // The text from the saved cursor start up to the cursor, newlines normalised. Empty when
  // start is not before the cursor.
  std::string raw_text(uint32_t start) const;
  void append_raw_text(std::string& out, uint32_t start) const;

  // Spans. span_at(c) is the bytes of the character at cursor c (the last character past the
  // end; the empty span at the start for an empty text; one byte for a CR LF), or the whole
  // span when whole_span() is set.
  SourceSpan span_at(uint32_t c) const {
    // Most characters are ASCII: one byte, within the text.
    if (c < size_ && data_[c] < 0x80 && !whole_span_) return {span_.begin + c, span_.begin + c + 1};
    return span_at_slow(c);
  }
  SourceSpan current_span() const { return span_at(cursor_); }
  SourceSpan prev_span() const { return span_at(start_before(cursor_)); }
  // From the character at start through the character before the cursor. Never empty: with
  // nothing consumed since start it covers the characters before and at start.
  SourceSpan span_from(uint32_t start) const { return span_between(start, cursor_); }
  // The span span_from(start) gives with the cursor at end.
  SourceSpan span_between(uint32_t start, uint32_t end) const {
    // Mostly both ends are ASCII and the last character is not the LF of a CR LF: the span
    // is then the bytes from start to end.
    if (start < end && !whole_span_ && data_[start] < 0x80 && data_[end - 1] < 0x80 && data_[end - 1] != '\n') {
      return {span_.begin + start, span_.begin + end};
    }
    return span_between_slow(start, end);
  }

  // span_between(start, end) where the bytes from start (before end) are known to be ASCII
  // characters and the last one no LF (so not the end of a CR LF): those bytes, without the
  // tests.
  SourceSpan plain_span_between(uint32_t start, uint32_t end) const {
    return whole_span_ ? span_ : SourceSpan{span_.begin + start, span_.begin + end};
  }

  SourceSpan span() const { return span_; }
  bool whole_span() const { return whole_span_; }
  // The registered file whose text this lexer reads, or null for derived text.
  const Rc<const SourceFile>& file() const { return file_; }
  // The source bytes, as given (newlines not normalised).
  std::string_view text() const { return {reinterpret_cast<const char*>(data_), size_}; }

 private:
  // ASCII other than CR and FF: read as the byte itself, one byte long.
  static constexpr bool is_plain_ascii(unsigned char b) { return byte_runs::has_class(b, byte_runs::kPlainAscii); }

  // skip_whitespace() from `at`, a whitespace byte.
  void skip_whitespace_run(uint32_t at, bool newlines);
  SourceSpan span_at_slow(uint32_t c) const;
  SourceSpan span_between_slow(uint32_t start, uint32_t end) const;
  static Result<Lexer> build(std::string_view text, SourceSpan span, bool whole_span);

  // The character that starts at `at` (< size) and its length in bytes.
  static uint32_t decode(const unsigned char* data, uint32_t size, uint32_t at, uint32_t& length);
  static uint32_t decode(const unsigned char* data, uint32_t size, uint32_t at) {
    uint32_t length;
    return decode(data, size, at, length);
  }
  // The start of the character that ends at `at` (> 0).
  static uint32_t before(const unsigned char* data, uint32_t at);

  uint32_t read_at(uint32_t at) const {
    uint32_t b = data_[at];
    return is_plain_ascii(b) ? b : decode(data_, size_, at);
  }
  // The start of the character before `at`, or 0 at the start.
  uint32_t start_before(uint32_t at) const {
    if (at == 0) return 0;
    uint32_t b = data_[at - 1];
    return b < 0x80 && b != '\n' ? at - 1 : before(data_, at);
  }
  uint32_t peek_far(uint32_t n) const;

  // Puts the cursor at `at` (a character's start, at most size_) and decodes what is there.
  void move_to(uint32_t at) {
    if (at >= size_) {
      cursor_ = at;
      current_ = kEndOfInput;
      next_ = at;
      return;
    }
    move_within(at);
  }
  // move_to() for `at` before the end.
  void move_within(uint32_t at) {
    cursor_ = at;
    uint32_t b = data_[at];
    if (is_plain_ascii(b)) {
      current_ = b;
      next_ = at + 1;
      return;
    }
    uint32_t length;
    current_ = decode(data_, size_, at, length);
    next_ = at + length;
  }

  const unsigned char* data_ = nullptr;
  uint32_t size_ = 0;
  uint32_t cursor_ = 0;  // a character's start, never beyond size_
  uint32_t next_ = 0;    // the start of the character after it (size_ at the end)
  uint32_t current_ = kEndOfInput;  // the character at the cursor
  SourceSpan span_;
  bool whole_span_ = false;
  Rc<const SourceFile> file_;  // keeps a file's text alive; null for derived text
};

}  // namespace tovin
