#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "error/result.h"
#include "error/source_map.h"
#include "error/source_span.h"
#include "lexer/token.h"

namespace tovin {

// The character stream of every parser: the text decoded once into tokens, a cursor and the
// span of the text in the source map. CR, CR LF and FF each read as one "\n" token; past the
// end every read gives kEndOfInput. Reads never fail and never allocate; a position is saved
// with cursor() and restored with set_cursor().
//
// Lexers are only made by the factories, which refuse text that is not well-formed UTF-8
// (a FromUtf8Error) or that is 4 GiB or larger (offsets are 32-bit).
class Lexer {
 public:
  // An empty text at an empty span; a placeholder for a lexer to be swapped in.
  Lexer() = default;

  // The tokens of a registered file; spans lie in the file's span.
  static Result<Lexer> from_file(const SourceFile& file);
  // The tokens of derived text whose source is the given span. When the span is shorter
  // than the text, positions cannot be mapped one to one and every span reported is the
  // whole given span.
  static Result<Lexer> new_from_string(std::string_view text, SourceSpan span);

  // The checks the factories make, for callers that want them before registering a file:
  // a FromUtf8Error naming the first bad byte, or a raw error at span for a text too large.
  static Status check_text(std::string_view text, SourceSpan span = {});

  Lexer(Lexer&& other) noexcept { *this = std::move(other); }
  Lexer& operator=(Lexer&& other) noexcept;
  Lexer(const Lexer&) = delete;
  Lexer& operator=(const Lexer&) = delete;

  // Reading.
  uint32_t peek() const { return cursor_ < size_ ? tokens_[cursor_].code_point : kEndOfInput; }
  uint32_t peek_n(uint32_t n) const {
    return n < size_ - cursor_ ? tokens_[cursor_ + n].code_point : kEndOfInput;
  }
  uint32_t next() { return cursor_ < size_ ? tokens_[cursor_++].code_point : kEndOfInput; }
  uint32_t peek_previous() const { return cursor_ > 0 ? tokens_[cursor_ - 1].code_point : kEndOfInput; }
  bool next_is(uint32_t ch) const { return cursor_ < size_ && tokens_[cursor_].code_point == ch; }
  bool at_end() const { return cursor_ >= size_; }

  // Saving and restoring a position. A cursor past the end is clamped to the end.
  uint32_t cursor() const { return cursor_; }
  void set_cursor(uint32_t cursor) { cursor_ = cursor < size_ ? cursor : size_; }

  // The text of the tokens from start up to the cursor, rebuilt from their code points
  // (newlines normalised). Empty when start is not before the cursor.
  std::string raw_text(uint32_t start) const;
  void append_raw_text(std::string& out, uint32_t start) const;

  // Spans. span_at(i) is token i's bytes (the last token past the end; the empty span at the
  // start for an empty text), or the whole span when whole_span() is set.
  SourceSpan span_at(uint32_t i) const;
  SourceSpan current_span() const { return span_at(cursor_); }
  SourceSpan prev_span() const { return span_at(cursor_ > 0 ? cursor_ - 1 : 0); }
  // From the token at start through the token before the cursor. Never empty: with nothing
  // consumed since start it covers the tokens before and at start.
  SourceSpan span_from(uint32_t start) const { return span_at(start).merge(prev_span()); }

  SourceSpan span() const { return span_; }
  bool whole_span() const { return whole_span_; }
  uint32_t token_count() const { return size_; }
  const Token& token(uint32_t i) const { return tokens_[i]; }

 private:
  static Result<Lexer> build(std::string_view text, SourceSpan span, bool whole_span);

  std::unique_ptr<Token[]> tokens_;
  uint32_t size_ = 0;
  uint32_t cursor_ = 0;  // never beyond size_
  SourceSpan span_;
  bool whole_span_ = false;
};

}  // namespace tovin
