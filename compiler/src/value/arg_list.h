#pragma once
// ArgList, what a rest parameter receives: positional values, keywords, and whether they were read.
#include <string>
#include <utility>
#include <vector>

#include "utils/rc.h"
#include "utils/small_block_pool.h"
#include "value/keyword_map.h"
#include "value/sass_value.h"

namespace tovin {

// The flag of an argument list telling that its keywords were read; shared by every copy.
// Both records come from the small-block pool: every call of a callable with a rest parameter
// makes one of each.
struct SharedFlag : PooledRcObject {
  bool value = false;
};

// The value a rest parameter receives: positional values, keywords and a separator, and a
// flag, shared between all copies, that is set when the keywords are read.
class ArgList : public PooledRcObject {
 public:
  ArgList() : accessed_(Rc<SharedFlag>::make()) {}
  ArgList(std::vector<SassValue> elems, KeywordMap keywords, ListSeparator sep)
      : elems(std::move(elems)), keywords(std::move(keywords)), separator(sep),
        accessed_(Rc<SharedFlag>::make()) {}

  std::vector<SassValue> elems;
  KeywordMap keywords;
  ListSeparator separator = ListSeparator::Comma;

  bool were_keywords_accessed() const { return accessed_ && accessed_->value; }
  // Marks the keywords as read; visible through every copy of this argument list.
  void mark_keywords_accessed() const {
    if (accessed_) accessed_->value = true;
  }

  // elems, the keywords walked together in order, separator; the flag plays no part.
  bool equals(const ArgList& other) const;
  void write_debug(std::string& out) const;

 private:
  Rc<SharedFlag> accessed_;
};
static_assert(sizeof(ArgList) <= SmallBlockPool::kMaxBytes, "an argument list is a small block");

}  // namespace tovin
