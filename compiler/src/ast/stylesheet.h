#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "ast/stmt.h"
#include "utils/arena.h"
#include "utils/rc.h"

namespace tovin {

// The result of one parse. It owns the arena that holds its whole tree (records, lists and
// texts), so freeing the stylesheet frees the tree in one step. Held as `StylesheetPtr`;
// whatever keeps a node of the tree keeps that handle too.
class Stylesheet : public RcObject {
 public:
  // first_chunk: the size of the arena's first chunk, which a parser may size from its input.
  explicit Stylesheet(size_t first_chunk = Arena::kDefaultFirstChunk) : arena_(first_chunk) {}

  // Where the tree is built; only the parser, before the stylesheet is shared.
  Arena& arena() { return arena_; }
  const Arena& arena() const { return arena_; }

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
};

}  // namespace tovin
