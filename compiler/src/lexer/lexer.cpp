#include "lexer/lexer.h"

#include <cstring>
#include <limits>
#include <utility>

#include "error/sass_error.h"
#include "utils/utf8.h"

namespace tovin {

namespace {

ErrorPtr invalid_utf8_at(size_t offset) {
  return SassError::from_utf8_error("Invalid UTF-8 character at byte offset " + std::to_string(offset) + ".");
}

// Byte length of the character whose first byte is b in well-formed text. A continuation
// byte (reached only through a cursor that was not saved from this lexer) counts as one.
uint32_t sequence_length(uint32_t b) { return b < 0xC0 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4; }

}  // namespace

Lexer& Lexer::operator=(Lexer&& other) noexcept {
  data_ = std::exchange(other.data_, nullptr);
  size_ = std::exchange(other.size_, 0);
  cursor_ = std::exchange(other.cursor_, 0);
  next_ = std::exchange(other.next_, 0);
  current_ = std::exchange(other.current_, kEndOfInput);
  span_ = other.span_;
  whole_span_ = other.whole_span_;
  file_ = std::move(other.file_);
  return *this;
}

Status Lexer::check_text(std::string_view text, SourceSpan span) {
  if (text.size() > std::numeric_limits<uint32_t>::max()) {
    return SassError::from_text("Source text too large: 4 GiB or more.", span);
  }
  size_t bad = find_invalid_utf8(text);
  if (bad != std::string_view::npos) return invalid_utf8_at(bad);
  return ok_status();
}

Result<Lexer> Lexer::from_file(const SourceFile& file) {
  Result<Lexer> lexer = build(file.text(), file.span(), false);
  // Every file is made by the source map and held through Rc, so this shares it.
  if (lexer.ok()) lexer.value().file_ = Rc<const SourceFile>::share(&file);
  return lexer;
}

Result<Lexer> Lexer::new_from_string(std::string_view text, SourceSpan span) {
  // A reversed span cannot hold the text either.
  return build(text, span, span.end < span.begin || span.length() < text.size());
}

Result<Lexer> Lexer::build(std::string_view text, SourceSpan span, bool whole_span) {
  // Reads decode without checking, so the whole text is checked once here.
  TOVIN_TRY(check_text(text, span));
  Lexer lexer;
  lexer.data_ = reinterpret_cast<const unsigned char*>(text.data());
  lexer.size_ = static_cast<uint32_t>(text.size());
  lexer.span_ = span;
  lexer.whole_span_ = whole_span;
  lexer.move_to(0);
  return lexer;
}

uint32_t Lexer::decode(const unsigned char* data, uint32_t size, uint32_t at, uint32_t& length) {
  const unsigned char* p = data + at;
  uint32_t b = *p;
  length = 1;
  if (b < 0x80) {
    if (b == '\r') {
      // CR LF is one newline of two bytes.
      if (at + 1 < size && p[1] == '\n') length = 2;
      return '\n';
    }
    return b == '\f' ? uint32_t{'\n'} : b;
  }
  length = sequence_length(b);
  switch (length) {
    case 2: return ((b & 0x1F) << 6) | (p[1] & 0x3F);
    case 3: return ((b & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F);
    case 4: return ((b & 0x07) << 18) | ((p[1] & 0x3F) << 12) | ((p[2] & 0x3F) << 6) | (p[3] & 0x3F);
    default: return 0xFFFD;  // a stray continuation byte
  }
}

uint32_t Lexer::before(const unsigned char* data, uint32_t at) {
  uint32_t p = at - 1;
  uint32_t b = data[p];
  if (b < 0x80) return (b == '\n' && p > 0 && data[p - 1] == '\r') ? p - 1 : p;
  // Back over continuation bytes to the lead byte; well-formed text never starts with one.
  while (p > 0 && (data[p] & 0xC0) == 0x80) --p;
  return p;
}

uint32_t Lexer::peek_far(uint32_t n) const {
  uint32_t at = next_;
  --n;
  for (; n > 0 && at < size_; --n) {
    uint32_t length = 1;
    if (!is_plain_ascii(data_[at])) decode(data_, size_, at, length);
    at += length;
  }
  return at < size_ ? read_at(at) : kEndOfInput;
}

void Lexer::append_raw_text(std::string& out, uint32_t start) const {
  if (start >= cursor_) return;
  const char* text = reinterpret_cast<const char*>(data_);
  uint32_t run = start;  // start of the bytes not yet copied
  for (uint32_t i = start; i < cursor_; ++i) {
    char c = text[i];
    if (c != '\r' && c != '\f') continue;
    out.append(text + run, i - run);
    out += '\n';
    if (c == '\r' && i + 1 < cursor_ && text[i + 1] == '\n') ++i;
    run = i + 1;
  }
  out.append(text + run, cursor_ - run);
}

std::string Lexer::raw_text(uint32_t start) const {
  std::string out;
  append_raw_text(out, start);
  return out;
}

void Lexer::skip_whitespace_run(uint32_t at, bool newlines) {
  move_to(newlines ? byte_runs::whitespace_end(data_, at, size_, byte_runs::kAnyWhitespace)
                   : byte_runs::whitespace_end(data_, at, size_, byte_runs::kBlank));
}

SourceSpan Lexer::span_between_slow(uint32_t start, uint32_t end) const {
  return span_at(start).merge(span_at(start_before(end)));
}

SourceSpan Lexer::span_at_slow(uint32_t c) const {
  if (whole_span_) return span_;
  if (size_ == 0) return SourceSpan::empty_at(span_.begin);
  if (c >= size_) c = before(data_, size_);
  uint32_t b = data_[c];
  // A CR LF's span is its CR alone.
  uint32_t len = b < 0x80 ? 1 : sequence_length(b);
  // The span holds the whole text (whole_span is clear), so this cannot overflow.
  uint32_t begin = span_.begin + c;
  return {begin, begin + len};
}

}  // namespace tovin
