#include "lexer/lexer.h"

#include <cstring>
#include <limits>
#include <utility>

#include "utils/utf8.h"

namespace tovin {

namespace {

ErrorPtr invalid_utf8_at(size_t offset) {
  return SassError::from_utf8_error("Invalid UTF-8 character at byte offset " + std::to_string(offset) + ".");
}

}  // namespace

Lexer& Lexer::operator=(Lexer&& other) noexcept {
  tokens_ = std::move(other.tokens_);
  size_ = std::exchange(other.size_, 0);
  cursor_ = std::exchange(other.cursor_, 0);
  span_ = other.span_;
  whole_span_ = other.whole_span_;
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

Result<Lexer> Lexer::from_file(const SourceFile& file) { return build(file.text(), file.span(), false); }

Result<Lexer> Lexer::new_from_string(std::string_view text, SourceSpan span) {
  // A reversed span cannot hold the text either.
  return build(text, span, span.end < span.begin || span.length() < text.size());
}

Result<Lexer> Lexer::build(std::string_view text, SourceSpan span, bool whole_span) {
  if (text.size() > std::numeric_limits<uint32_t>::max()) TOVIN_TRY(check_text(text, span));

  // One token per character, so the byte count bounds the token count.
  auto tokens = std::make_unique_for_overwrite<Token[]>(text.size());
  Token* out = tokens.get();
  const auto* begin = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = begin + text.size();
  const auto* p = begin;
  while (p < end) {
    uint32_t offset = static_cast<uint32_t>(p - begin);
    uint32_t b = *p;
    if (b < 0x80) {
      if (b == '\r') {
        // CR LF is one newline; the offsets still count both bytes.
        *out++ = Token{'\n', offset};
        p += (end - p >= 2 && p[1] == '\n') ? 2 : 1;
        continue;
      }
      *out++ = Token{b == '\f' ? uint32_t{'\n'} : b, offset};
      ++p;
      continue;
    }
    uint32_t cp;
    uint32_t len = decode_utf8(p, end, cp);
    if (len == 0) return invalid_utf8_at(offset);
    *out++ = Token{cp, offset};
    p += len;
  }

  uint32_t count = static_cast<uint32_t>(out - tokens.get());
  if (count < text.size() / 2) {
    // Mostly multi-byte text: do not keep several times the memory it needs.
    auto exact = std::make_unique_for_overwrite<Token[]>(count);
    std::memcpy(exact.get(), tokens.get(), count * sizeof(Token));
    tokens = std::move(exact);
  }

  Lexer lexer;
  lexer.tokens_ = std::move(tokens);
  lexer.size_ = count;
  lexer.span_ = span;
  lexer.whole_span_ = whole_span;
  return lexer;
}

void Lexer::append_raw_text(std::string& out, uint32_t start) const {
  for (uint32_t i = start; i < cursor_; ++i) append_utf8(out, tokens_[i].code_point);
}

std::string Lexer::raw_text(uint32_t start) const {
  std::string out;
  append_raw_text(out, start);
  return out;
}

SourceSpan Lexer::span_at(uint32_t i) const {
  if (whole_span_) return span_;
  if (size_ == 0) return SourceSpan::empty_at(span_.begin);
  const Token& t = tokens_[i < size_ ? i : size_ - 1];
  // The span holds the whole text (whole_span is clear), so this cannot overflow.
  uint32_t b = span_.begin + t.offset;
  return {b, b + utf8_length(t.code_point)};
}

}  // namespace tovin
