/*
 * Writes a comment so that its later lines keep their indentation relative to the first. The start
 * column comes from the source map through the comment's span, and each later line loses that much
 * leading whitespace. Those lines go straight into the output buffer, which is cut back to a mark
 * if they add up to nothing.
 */
#include "serializer/comment_text.h"

#include <unicode/uchar.h>

#include "css/css_records.h"
#include "serializer/serializer.h"
#include "utils/utf8.h"

namespace tovin {

namespace {

bool is_unicode_whitespace(uint32_t cp) {
  // ASCII is answered without the library; the range from tab to carriage return also takes in
  // line feed, vertical tab and form feed.
  if (cp < 0x80) return cp == ' ' || (cp >= '\t' && cp <= '\r');
  return u_hasBinaryProperty(static_cast<UChar32>(cp), UCHAR_WHITE_SPACE);
}

// Bytes of leading whitespace.
size_t leading_whitespace(std::string_view line) {
  const auto* begin = reinterpret_cast<const unsigned char*>(line.data());
  const auto* end = begin + line.size();
  const auto* p = begin;
  while (p < end) {
    uint32_t cp = 0;
    uint32_t len = decode_utf8(p, end, cp);
    // A decoded length of zero also ends the run; without that test p could stand still and the
    // loop would not finish.
    if (len == 0 || !is_unicode_whitespace(cp)) break;
    p += len;
  }
  return static_cast<size_t>(p - begin);
}

// Without a map or a file for the span the column is 0, so later lines keep their full indentation
// width.
uint32_t start_column(const SourceMap* map, SourceSpan span) {
  if (!map) return 0;
  SourceFilePtr file = map->file_at(span.begin);
  if (!file) return 0;
  return file->column_of(span.begin - file->begin());
}

// The line that starts at `start` and the position after its line feed (npos for the last line).
// A carriage return before the line feed is not part of the line.
std::string_view next_line(std::string_view text, size_t start, size_t& after) {
  size_t eol = text.find('\n', start);
  if (eol == std::string_view::npos) {
    after = std::string_view::npos;
    return text.substr(start);
  }
  after = eol + 1;
  std::string_view line = text.substr(start, eol - start);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

template <class Out>
void reindent_into(Out& out, std::string_view line, uint32_t column) {
  size_t width = leading_whitespace(line);
  // Width is counted in bytes, so a tab counts as one and comes out as a space. At column 2, five
  // bytes of whitespace leave three spaces. The guard keeps the unsigned subtraction from
  // wrapping.
  if (width >= column) out.append(width - column, ' ');
  out += line.substr(width);
}

}  // namespace

void reindent_comment_line(std::string& out, std::string_view line, uint32_t column) {
  reindent_into(out, line, column);
}

void reindent_comment_line(OutputBuffer& out, std::string_view line, uint32_t column) {
  reindent_into(out, line, column);
}

void write_comment(Serializer& out, const CssComment& comment) {
  std::string_view text = comment.text;
  size_t after = 0;
  std::string_view first = next_line(text, 0, after);
  out.write_text(first.substr(leading_whitespace(first)));
  if (after == std::string_view::npos) return;

  uint32_t column = start_column(out.source_map, comment.span);
  OutputBuffer& buffer = out.buffer;
  // Taken before the line feed, so cutting back to it removes that too: a text ending right after
  // its first line feed gets no trailing line. Two empty later lines are kept, because the
  // separator between them counts as text.
  size_t mark = buffer.size();
  buffer += '\n';
  size_t joined_start = buffer.size();
  bool first_later = true;
  while (after != std::string_view::npos) {
    if (!first_later) buffer += '\n';
    first_later = false;
    // The start is passed by value, so `after` can serve as both the input and the output.
    std::string_view line = next_line(text, after, after);
    reindent_comment_line(buffer, line, column);
  }
  // The later lines are written only when their joined text is not empty.
  if (buffer.size() == joined_start) buffer.resize(mark);
}

}  // namespace tovin
