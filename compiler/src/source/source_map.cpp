/*
 * Gives source text a shared range of positions and turns spans back into lines and columns.
 * SourceMap::add_file hands each file its range; locate then finds the file through file_at, makes
 * the positions relative to it and asks line_of and column_of. Those, like line_text, rest on a
 * table of line starts that the first query builds and later ones reuse.
 */
#include "source/source_map.h"

#include <algorithm>
#include <limits>

#include "utils/debug_text.h"

namespace tovin {

void SourceSpan::write_debug(std::string& out) const {
  out += "SourceSpan { begin: ";
  out += std::to_string(begin);
  out += ", end: ";
  out += std::to_string(end);
  out += " }";
}

const std::vector<uint32_t>& SourceFile::line_starts() const {
  // The table always holds at least the 0 pushed below, even for empty text, so empty can only
  // mean not built yet.
  if (!line_starts_.empty()) return line_starts_;
  // Line breaks as the lexer reads them: LF, CR LF, a lone CR and FF each end a line.
  line_starts_.push_back(0);
  const size_t size = text_.size();
  for (size_t i = 0; i < size; ++i) {
    char c = text_[i];
    if (c != '\n' && c != '\r' && c != '\f') continue;
    // Steps onto the LF so that CR LF counts once: "ab\r\ncd" gives starts 0 and 4.
    if (c == '\r' && i + 1 < size && text_[i + 1] == '\n') ++i;
    line_starts_.push_back(static_cast<uint32_t>(i + 1));
  }
  return line_starts_;
}

uint32_t SourceFile::line_of(uint32_t offset) const {
  const std::vector<uint32_t>& starts = line_starts();
  auto it = std::upper_bound(starts.begin(), starts.end(), offset);
  return static_cast<uint32_t>(it - starts.begin() - 1);
}

uint32_t SourceFile::column_of(uint32_t offset) const {
  // An offset past the text counts as its end, which keeps the loop below within text_.
  offset = std::min<uint32_t>(offset, static_cast<uint32_t>(text_.size()));
  uint32_t start = line_starts()[line_of(offset)];
  uint32_t column = 0;
  for (uint32_t i = start; i < offset; ++i) {
    // Count every byte that starts a code point.
    if ((static_cast<unsigned char>(text_[i]) & 0xC0) != 0x80) ++column;
  }
  return column;
}

std::string_view SourceFile::line_text(uint32_t line) const {
  const std::vector<uint32_t>& starts = line_starts();
  if (line >= starts.size()) return {};
  size_t start = starts[line];
  size_t end = line + 1 < starts.size() ? starts[line + 1] : text_.size();
  // The view points into text_, so it is valid only while the file lives.
  return std::string_view(text_).substr(start, end - start);
}

void SourceLocation::write_debug(std::string& out) const {
  out += "SourceLocation { file: ";
  debug_quoted(out, file ? file->name() : std::string_view());
  out += ", begin_line: " + std::to_string(begin_line);
  out += ", begin_column: " + std::to_string(begin_column);
  out += ", end_line: " + std::to_string(end_line);
  out += ", end_column: " + std::to_string(end_column);
  out += " }";
}

SourceFilePtr SourceMap::add_file(std::string name, std::string text) {
  // Summed in 64 bits so that a large text cannot wrap. An end equal to the 32-bit maximum is
  // refused too, since end + 1 must still fit. A refusal leaves the map unchanged.
  uint64_t end = uint64_t{next_begin_} + text.size();
  if (end >= std::numeric_limits<uint32_t>::max()) return nullptr;
  SourceFilePtr file(new SourceFile(std::move(name), std::move(text), next_begin_));
  // The extra position keeps one file's end apart from the next one's begin: 10 bytes at 1 span 1
  // to 11, and the next file begins at 12.
  next_begin_ = static_cast<uint32_t>(end + 1);
  files_.push_back(file);
  return file;
}

SourceFilePtr SourceMap::file_at(uint32_t position) const {
  // The last file that begins at or before the position.
  auto it = std::upper_bound(files_.begin(), files_.end(), position,
                             [](uint32_t pos, const SourceFilePtr& f) { return pos < f->begin(); });
  if (it == files_.begin()) return nullptr;
  const SourceFilePtr& file = *(it - 1);
  // The end itself still belongs to the file, so an error at the end of the text can be located.
  if (position > file->span().end) return nullptr;
  return file;
}

bool SourceMap::locate(SourceSpan span, SourceLocation& out) const {
  SourceFilePtr file = file_at(span.begin);
  if (!file) return false;
  uint32_t size = static_cast<uint32_t>(file->text().size());
  uint32_t b = span.begin - file->begin();
  // An end before the begin is raised to it first; otherwise the unsigned subtraction would wrap
  // and clamp to the end of the file.
  uint32_t e = std::min(std::max(span.end, span.begin) - file->begin(), size);
  out.file = file;
  out.begin_line = file->line_of(b);
  out.begin_column = file->column_of(b);
  out.end_line = file->line_of(e);
  out.end_column = file->column_of(e);
  return true;
}

void SourceMap::write_debug(std::string& out) const {
  out += "SourceMap { files: [";
  for (size_t i = 0; i < files_.size(); ++i) {
    if (i) out += ", ";
    debug_quoted(out, files_[i]->name());
  }
  out += "] }";
}

}  // namespace tovin
