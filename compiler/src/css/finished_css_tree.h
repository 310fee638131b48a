#pragma once
// FinishedCssTree, the output tree once evaluation is over, walked by the writer.
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "css/css_stmt_ref.h"
#include "css/css_tree_store.h"
#include "error/result.h"
#include "utils/owned.h"

namespace tovin {

class CssNodeRange;

// A statement of a finished tree together with its subtree. Copied freely; valid while the tree
// lives.
class CssNode : public CssStmtRef {
 public:
  CssNode(const CssTreeStore& store, uint32_t idx) : CssStmtRef(store.stmt(idx)), store_(&store), idx_(idx) {}

  // The children in the order they were added; empty for the kinds without children.
  CssNodeRange children() const;

  // Whether the statement writes nothing: a style rule with an invisible selector or only
  // invisible children, a declaration with a blank value, a media, supports or keyframes block
  // with only invisible children. Unknown at-rules, comments and imports are always written.
  // The subtree is walked without recursion and only as far as the answer needs. A parent
  // selector left in a style rule's selector is an internal error.
  Result<bool> is_invisible() const;

 private:
  const CssTreeStore* store_;
  uint32_t idx_;
};

// Siblings in order: the children of a statement, or the top level of a finished tree.
class CssNodeRange {
 public:
  class iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = CssNode;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = CssNode;

    iterator() = default;
    CssNode operator*() const { return CssNode(*store_, idx_); }
    iterator& operator++() {
      idx_ = store_->node(idx_).next_sibling;
      return *this;
    }
    iterator operator++(int) {
      iterator old = *this;
      ++*this;
      return old;
    }
    friend bool operator==(const iterator& a, const iterator& b) { return a.idx_ == b.idx_; }

   private:
    friend class CssNodeRange;
    iterator(const CssTreeStore* store, uint32_t idx) : store_(store), idx_(idx) {}
    const CssTreeStore* store_ = nullptr;
    uint32_t idx_ = CssTreeStore::kNone;
  };

  CssNodeRange() = default;
  CssNodeRange(const CssTreeStore* store, uint32_t first) : store_(store), first_(first) {}

  iterator begin() const { return iterator(store_, first_); }
  iterator end() const { return iterator(store_, CssTreeStore::kNone); }
  bool empty() const { return first_ == CssTreeStore::kNone; }
  // Counts the siblings.
  size_t size() const { return static_cast<size_t>(std::distance(begin(), end())); }

  const CssTreeStore* store() const { return store_; }
  uint32_t first() const { return first_; }

 private:
  const CssTreeStore* store_ = nullptr;
  uint32_t first_ = CssTreeStore::kNone;
};

inline CssNodeRange CssNode::children() const { return CssNodeRange(store_, store_->node(idx_).first_child); }

// The output tree once evaluation is over: the top-level statements in the order they were
// added, each holding its subtree. Owns every statement; dropping it frees them all, kind by
// kind, in one linear pass. Nodes and ranges stay valid when the tree itself is moved.
class FinishedCssTree {
 public:
  explicit FinishedCssTree(Owned<CssTreeStore> store) : store_(std::move(store)) {}
  FinishedCssTree(FinishedCssTree&&) noexcept = default;
  FinishedCssTree& operator=(FinishedCssTree&&) noexcept = default;

  CssNodeRange top_level() const { return CssNodeRange(store_.get(), store_->node(0).first_child); }
  CssNodeRange::iterator begin() const { return top_level().begin(); }
  CssNodeRange::iterator end() const { return top_level().end(); }
  bool empty() const { return top_level().empty(); }
  size_t size() const { return top_level().size(); }

  // Number of statements in the tree, nested ones included.
  size_t stmt_count() const { return store_->size() - 1; }

 private:
  Owned<CssTreeStore> store_;
};

}  // namespace tovin
