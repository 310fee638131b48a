#pragma once
// CssTree, the output tree the evaluator builds, with its borrow checks.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "css/css_stmt.h"
#include "css/css_tree_store.h"
#include "css/finished_css_tree.h"
#include "error/result.h"
#include "source/source_span.h"
#include "utils/owned.h"
#include "utils/shortcuts.h"

namespace tovin {

// The index of a statement in the output tree. Handed out in creation order, so a parent has a
// smaller index than its children and earlier siblings have smaller indices than later ones.
using CssTreeIdx = size_t;

// The CSS statements of one compilation in the order evaluation produced them, linked to their
// parents by index. Adding a statement moves its record into the tree's storage for its kind and
// links its node under the parent; nothing is allocated per statement and nothing moves later,
// so references into the tree stay valid while it grows. `finish` turns the links into the
// finished tree without moving a record.
//
// Each node has a borrow state: any number of readers or one writer. Accessors hand out guards;
// a conflicting access, like an index out of range, is an internal error.
class CssTree {
 public:
  static constexpr CssTreeIdx ROOT = 0;

  // The most statements a tree holds; a compile whose output passes it fails.
  static constexpr size_t kMaxStmts = CssTreeNode::kMaxNodes - 1;

  // A tree holding only the empty root. A tree moved from may only be assigned or dropped.
  CssTree() : CssTree(kMaxStmts) {}
  // The same, taking at most `max_stmts` statements (no more than kMaxStmts): tests reach the
  // limit with a small tree.
  explicit CssTree(size_t max_stmts)
      : store_(Owned<CssTreeStore>::make()),
        max_nodes_(static_cast<uint32_t>(max_stmts < kMaxStmts ? max_stmts : kMaxStmts) + 1) {}
  CssTree(CssTree&&) noexcept = default;
  CssTree& operator=(CssTree&&) noexcept = default;

  // Read access to a node's statement for as long as the guard lives.
  class ReadAccess {
   public:
    ReadAccess(ReadAccess&& o) noexcept : store_(o.store_), idx_(o.idx_), stmt_(o.stmt_) {
      o.store_ = nullptr;
    }
    ReadAccess& operator=(ReadAccess&&) = delete;
    ~ReadAccess() {
      if (store_) release(*store_, idx_);
    }
    // The statement, or null for the root and for a statement already taken into its parent.
    const CssStmtRef* stmt() const { return stmt_ ? &*stmt_ : nullptr; }
    const CssStmtRef* operator->() const { return stmt(); }

   private:
    friend class CssTree;
    ReadAccess(const CssTreeStore* store, uint32_t idx, std::optional<CssStmtRef> stmt)
        : store_(store), idx_(idx), stmt_(stmt) {}
    const CssTreeStore* store_;
    uint32_t idx_;
    std::optional<CssStmtRef> stmt_;
  };

  // Write access to a node's statement for as long as the guard lives.
  class WriteAccess {
   public:
    WriteAccess(WriteAccess&& o) noexcept : store_(o.store_), idx_(o.idx_), stmt_(o.stmt_) {
      o.store_ = nullptr;
    }
    WriteAccess& operator=(WriteAccess&&) = delete;
    ~WriteAccess() {
      if (store_) release(*store_, idx_);
    }
    const CssStmtMut* stmt() const { return stmt_ ? &*stmt_ : nullptr; }
    const CssStmtMut* operator->() const { return stmt(); }
    // Marks the statement as a group end or not; nothing for a kind without the mark, or
    // without a statement. The statement shown is read anew.
    void set_group_end(bool value) {
      if (!stmt_) return;
      store_->set_group_end(idx_, value);
      stmt_ = store_->stmt_mut(idx_);
    }

   private:
    friend class CssTree;
    WriteAccess(CssTreeStore* store, uint32_t idx, std::optional<CssStmtMut> stmt)
        : store_(store), idx_(idx), stmt_(stmt) {}
    CssTreeStore* store_;
    uint32_t idx_;
    std::optional<CssStmtMut> stmt_;
  };

  // Appends the statement as the last child of `parent` and returns its index. The parent is not
  // checked: a child under a kind that cannot hold one, or under an index that is not in the tree
  // yet, is found by `finish`.
  CssTreeIdx add_stmt(CssStmt stmt, CssTreeIdx parent);
  // The same for a record, which goes into the tree without passing through a `CssStmt`.
  CssTreeIdx add_stmt(CssStyleRule&& record, CssTreeIdx parent) { return add(std::move(record), parent); }
  CssTreeIdx add_stmt(CssDeclaration&& record, CssTreeIdx parent) { return add(std::move(record), parent); }
  CssTreeIdx add_stmt(CssMedia&& record, CssTreeIdx parent) { return add(std::move(record), parent); }
  CssTreeIdx add_stmt(CssUnknownAtRule&& record, CssTreeIdx parent) { return add(std::move(record), parent); }
  CssTreeIdx add_stmt(CssSupports&& record, CssTreeIdx parent) { return add(std::move(record), parent); }
  CssTreeIdx add_stmt(CssComment&& record, CssTreeIdx parent) { return add(std::move(record), parent); }
  CssTreeIdx add_stmt(CssKeyframeBlock&& record, CssTreeIdx parent) { return add(std::move(record), parent); }
  CssTreeIdx add_stmt(CssImport&& record, CssTreeIdx parent) { return add(std::move(record), parent); }

  Result<ReadAccess> get(CssTreeIdx idx) const;
  Result<WriteAccess> get_mut(CssTreeIdx idx);

  // Whether the node holds a style rule, read as `get` reads it but without a guard: an error
  // while a writer holds the node.
  Result<bool> is_style_rule(CssTreeIdx idx) const;
  // Marks the node's statement as the end of a group, written as `get_mut` writes it but without
  // a guard: an error while any guard holds the node; nothing for a node without a statement.
  Status set_group_end(CssTreeIdx idx);
  // Whether a later child of the same parent follows; false for the root.
  Result<bool> has_later_sibling(CssTreeIdx idx) const;
  // The parent of a statement other than the root.
  Result<CssTreeIdx> parent_of(CssTreeIdx idx) const;
  // The child added last under `idx`, if any.
  Result<std::optional<CssTreeIdx>> last_child(CssTreeIdx idx) const;
  // set_group_end() of the child added last under `idx`; nothing when it has none.
  //
  // Shortcut: every top-level style rule ends a group, so without a guard out the flag of a
  // style rule is set directly (`CssTreeStore::mark_last_style_rule_group_end`), beside the
  // checked steps (`set_last_child_group_end_checked`), which run with the switch off and for
  // any other child. Compared by the blank lines between rules of the fixture suite
  // (compiler/tests/fixtures/) and the differential test (compiler/tests/differential/).
  Status set_last_child_group_end(CssTreeIdx idx) {
    if (shortcuts_on() && idx < store_->size() && store_->borrows.empty() &&
        store_->mark_last_style_rule_group_end(static_cast<uint32_t>(idx))) {
      return ok_status();
    }
    return set_last_child_group_end_checked(idx);
  }

  // Number of nodes, the root's included.
  size_t size() const { return store_->size(); }

  // Whether `stmts` more statements fit.
  bool has_room_for(size_t stmts) const { return stmts <= max_nodes_ - store_->size(); }
  // Whether a statement was dropped because the tree was full. The compile then fails at the
  // statement that added it, with overflow_error(): "Output too large: more than 134217663 CSS
  // statements." (the tree's limit) at `span`.
  bool overflowed() const { return overflowed_; }
  ErrorPtr overflow_error(SourceSpan span) const;

  // Consumes the tree: every statement receives its children, and the statements left at the top
  // level, in the order they were added, make the finished tree. The children are linked already
  // and every parent was checked as it was given a child, so this costs nothing per statement.
  Result<FinishedCssTree> finish() &&;

  // Gives `idx` its subtree: its children, each with its own first, are taken into it and no
  // longer shown by the tree. `idx` must have children.
  Status apply_children(CssTreeIdx idx);

 private:
  template <class R>
  CssTreeIdx add(R&& record, CssTreeIdx parent) {
    if (store_->size() >= max_nodes_) {
      // Beyond any real output; the statement is dropped, and the evaluator (or `finish`)
      // reports it.
      overflowed_ = true;
      return static_cast<CssTreeIdx>(CssTreeStore::kNone);
    }
    if (parent >= store_->size()) {
      unlinked_ = true;
      return store_->add(std::move(record), CssTreeStore::kNone, nullptr);
    }
    const auto p = static_cast<uint32_t>(parent);
    CssTreeNode& parent_node = store_->node(p);
    if (p != ROOT && !css_kind_has_children(parent_node.kind)) misplaced_ = true;
    return store_->add(std::move(record), p, &parent_node);
  }

  Status set_last_child_group_end_checked(CssTreeIdx idx);

  // Drops one reader or the writer of a node.
  static void release(const CssTreeStore& store, uint32_t idx);

  // On the heap, so that the finished tree takes it over whole, its nodes never move, and guards
  // stay valid when the tree itself is moved.
  Owned<CssTreeStore> store_;
  uint32_t max_nodes_;
  // A statement was added under an index not in the tree, or beyond the tree's capacity.
  bool unlinked_ = false;
  bool overflowed_ = false;
  // A statement was added under a kind that cannot hold children.
  bool misplaced_ = false;
};

}  // namespace tovin
