#pragma once
// A parsed stylesheet: the arena that owns its tree, and its top-level statements.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ast/stmt.h"
#include "utils/arena.h"
#include "utils/rc.h"

namespace tovin {

class SourceFile;

// The result of one parse. It owns the arena that holds its whole tree (records, lists and
// texts), so freeing the stylesheet frees the tree in one step. Held as `StylesheetPtr`;
// whatever keeps a node of the tree keeps that handle too.
class Stylesheet : public RcObject {
 public:
  // The sizes of the arena's first chunk and of its largest, which a parser may choose from
  // its input.
  explicit Stylesheet(size_t first_chunk = Arena::kDefaultFirstChunk, size_t max_chunk = Arena::kMaxChunk)
      : arena_(first_chunk, max_chunk) {}

  // Where the tree is built; only the parser, before the stylesheet is shared.
  Arena& arena() { return arena_; }
  const Arena& arena() const { return arena_; }

  // Keeps the parsed file alive with the tree, so that the tree's texts may be views of its
  // bytes instead of copies.
  void keep_source(Rc<const SourceFile> file);
  // The text when it lies within the kept file's text (a view of it), else a copy in the
  // arena.
  std::string_view source_or_copy(std::string_view text) {
    const auto begin = reinterpret_cast<uintptr_t>(source_data_);
    const auto at = reinterpret_cast<uintptr_t>(text.data());
    if (source_data_ && at >= begin && text.size() <= source_size_ && at - begin <= source_size_ - text.size()) {
      return text;
    }
    return arena_.copy_text(text);
  }

  // A long list of statements as read, kept as it is instead of copied into the arena: the
  // body that views its statements from `first` on (those before belong to nobody).
  AstBody keep_statements(std::vector<AstStmt> statements, size_t first) {
    kept_statements_.push_back(std::move(statements));
    const std::vector<AstStmt>& kept = kept_statements_.back();
    return AstBody::kept_at(arena_, kept.data() + first, kept.size() - first);
  }

  // The memory the tree holds: its arena and the statement lists kept beside it.
  size_t bytes_reserved() const {
    size_t bytes = arena_.bytes_reserved();
    for (const std::vector<AstStmt>& kept : kept_statements_) bytes += kept.capacity() * sizeof(AstStmt);
    return bytes;
  }

  // Takes the parsed body and finds its leading @use and @forward rules.
  void set_body(AstBody body, std::string url, bool is_plain_css);

  void write_debug(std::string& out) const;

  // The top-level statements in source order.
  AstBody body;
  // The canonical path the source was loaded from, or the path given when that fails.
  std::string url;
  // Indexes into `body` of the @use and @forward rules among the leading statements.
  std::vector<size_t> uses;
  std::vector<size_t> forwards;
  bool is_plain_css = false;

 private:
  Arena arena_;
  std::vector<std::vector<AstStmt>> kept_statements_;  // see keep_statements()
  Rc<const SourceFile> source_;
  // The kept file's text.
  const char* source_data_ = nullptr;
  size_t source_size_ = 0;
};

}  // namespace tovin
