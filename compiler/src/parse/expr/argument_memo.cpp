/*
 * Keeps argument-list readings by key and hands one back only where its nesting fits the new
 * depth.
 */
#include "parse/expr/argument_memo.h"

#include <utility>

namespace tovin {

const ArgumentMemo::Entry* ArgumentMemo::find(uint64_t key, uint32_t depth, uint32_t max_depth) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) return nullptr;
  const Entry& entry = it->second;
  // With max_depth 10, an unrefused reading of height 3 holds up to depth 7.
  const bool holds = entry.met_limit ? depth == entry.depth : depth + entry.height <= max_depth;
  return holds ? &entry : nullptr;
}

void ArgumentMemo::remember(uint64_t key, Entry entry) {
  if (entry.args) ++lists_remembered_;
  // Overwrites, as find() may have rejected an older entry at this depth.
  entries_.insert_or_assign(key, std::move(entry));
}

void ArgumentMemo::clear() {
  live_ = false;
  if (!entries_.empty()) entries_.clear();
}

}  // namespace tovin
