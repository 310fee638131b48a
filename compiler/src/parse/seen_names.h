#pragma once
// The names met so far in one list, to find a repeated one.
#include <optional>
#include <unordered_set>

#include "interner/interner.h"

namespace tovin {

// The names met so far in one list (parameters, named arguments, configured variables), to
// find a repeated one. A few names are compared in place; a long list gets a hash set, so
// that hostile input stays linear.
class SeenNames {
 public:
  // False when the name was met before.
  bool insert(Identifier name) {
    if (set_) return set_->insert(name).second;
    for (size_t i = 0; i < count_; ++i) {
      if (inline_[i] == name) return false;
    }
    if (count_ < kInline) {
      inline_[count_++] = name;
      return true;
    }
    set_.emplace(inline_, inline_ + count_);
    return set_->insert(name).second;
  }

 private:
  static constexpr size_t kInline = 8;
  Identifier inline_[kInline];
  size_t count_ = 0;
  // Made for the ninth name: most lists (every call's arguments) never build or free one.
  std::optional<std::unordered_set<Identifier>> set_;
};

}  // namespace tovin
