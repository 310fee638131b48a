#pragma once
// The files of one compilation in one position space, and spans resolved to lines.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "source/source_span.h"
#include "utils/rc.h"

namespace tovin {

// One registered file: its name, its text and where it sits in the position space. Made only
// by the source map and held through Rc, so whatever reads its text can keep it alive.
class SourceFile final : public RcObject {
 public:

  const std::string& name() const { return name_; }
  const std::string& text() const { return text_; }
  SourceSpan span() const { return {begin_, static_cast<uint32_t>(begin_ + text_.size())}; }
  uint32_t begin() const { return begin_; }

  size_t line_count() const { return line_starts().size(); }
  // 0-based line holding the byte offset (relative to the file's start).
  uint32_t line_of(uint32_t offset) const;
  // Code points from the start of the offset's line to the offset.
  uint32_t column_of(uint32_t offset) const;
  // The line's text up to the next line's start (or the end of the file), line break
  // included.
  std::string_view line_text(uint32_t line) const;

 private:
  friend class SourceMap;
  SourceFile(std::string name, std::string text, uint32_t begin)
      : name_(std::move(name)), text_(std::move(text)), begin_(begin) {}

  // Found on first use: only a location (an error, a warning) needs lines, and most
  // compilations report none.
  const std::vector<uint32_t>& line_starts() const;

  std::string name_;
  std::string text_;
  uint32_t begin_;
  mutable std::vector<uint32_t> line_starts_;  // byte offsets relative to the file's start; empty until found
};

using SourceFilePtr = Rc<const SourceFile>;

// A span resolved to a file with 0-based lines and code-point columns.
struct SourceLocation {
  SourceFilePtr file;
  uint32_t begin_line = 0;
  uint32_t begin_column = 0;
  uint32_t end_line = 0;
  uint32_t end_column = 0;

  void write_debug(std::string& out) const;
};

// Every file of one compilation in one shared position space: the first file begins at
// position 1, each later one a position after the end of the one before.
class SourceMap {
 public:
  // Fails (returns null) when the position space would pass 32 bits.
  SourceFilePtr add_file(std::string name, std::string text);

  // The file holding the position, or null.
  SourceFilePtr file_at(uint32_t position) const;
  // Resolves a span by the file that holds its begin; the end is clamped to that file.
  bool locate(SourceSpan span, SourceLocation& out) const;

  const std::vector<SourceFilePtr>& files() const { return files_; }
  void write_debug(std::string& out) const;

 private:
  std::vector<SourceFilePtr> files_;  // in increasing position order
  uint32_t next_begin_ = 1;
};

}  // namespace tovin
