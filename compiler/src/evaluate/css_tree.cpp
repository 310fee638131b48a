/*
 * Guards access to a tree of CSS statements and folds children into their parents by marking,
 * without relocating a record. A cell has an entry in the store's borrow list only while a guard
 * is out, so a cell without one is free. Access adds or raises an entry, `release` undoes it, and
 * both `apply_children` and `finish` refuse cells still held. Failures come back as internal
 * errors.
 */
#include "evaluate/css_tree.h"

#include "ast/css/css_records.h"
#include "error/sass_error.h"

namespace tovin {

namespace {

constexpr uint32_t kNone = CssTreeStore::kNone;

ErrorPtr internal_error(std::string_view message) { return SassError::from_text(message, SourceSpan()); }

ErrorPtr out_of_range() { return internal_error("internal error: CSS tree index out of range"); }
ErrorPtr already_borrowed() { return internal_error("internal error: already borrowed"); }

// A linear scan over the cells held right now. The pointer goes into the vector, so adding or
// removing an entry invalidates it.
CssTreeStore::Borrow* find_borrow(const CssTreeStore& store, uint32_t idx) {
  for (CssTreeStore::Borrow& b : store.borrows) {
    if (b.idx == idx) return &b;
  }
  return nullptr;
}

// The root holds no statement, and one taken into its parent is no longer shown.
bool is_present(const CssTreeNode& n) { return n.record != kNone && !n.moved; }

}  // namespace

CssTreeIdx CssTree::add_stmt(CssStmt stmt, CssTreeIdx parent) {
  return std::move(stmt).take_record([&](auto&& record) { return add(std::move(record), parent); });
}

// The cell must have an entry. With three readers the state goes 3, 2, 1, and the last release
// removes the entry; a writer's -1 fails the test and is removed at once.
void CssTree::release(const CssTreeStore& store, uint32_t idx) {
  CssTreeStore::Borrow* b = find_borrow(store, idx);
  if (b->state > 1) {
    --b->state;
    return;
  }
  *b = store.borrows.back();
  // Order in the list carries no meaning, so the last entry fills the gap and nothing shifts.
  store.borrows.pop_back();
}

Result<CssTree::ReadAccess> CssTree::get(CssTreeIdx idx) const {
  // Compared at full width before the cast: 4294967296 would otherwise narrow to 0 and name the
  // root.
  if (idx >= store_->size()) return out_of_range();
  const auto i = static_cast<uint32_t>(idx);
  CssTreeStore::Borrow* b = find_borrow(*store_, i);
  if (b && b->state < 0) return internal_error("internal error: already mutably borrowed");
  if (b) {
    ++b->state;
  } else {
    store_->borrows.push_back({i, 1});
  }
  // An empty cell is still borrowed; its guard just carries no statement.
  if (!is_present(store_->node(i))) return ReadAccess(store_.get(), i, std::nullopt);
  return ReadAccess(store_.get(), i, store_->stmt(i));
}

Result<CssTree::WriteAccess> CssTree::get_mut(CssTreeIdx idx) {
  if (idx >= store_->size()) return out_of_range();
  const auto i = static_cast<uint32_t>(idx);
  // One reader is enough to refuse a writer.
  if (find_borrow(*store_, i)) return already_borrowed();
  store_->borrows.push_back({i, -1});
  if (!is_present(store_->node(i))) return WriteAccess(store_.get(), i, std::nullopt);
  return WriteAccess(store_.get(), i, store_->stmt_mut(i));
}

Result<bool> CssTree::has_later_sibling(CssTreeIdx idx) const {
  if (idx == ROOT) return false;
  if (idx >= store_->size()) return out_of_range();
  // A sibling already moved still counts, because moving sets a flag and leaves the links alone.
  return store_->node(static_cast<uint32_t>(idx)).next_sibling != kNone;
}

Result<CssTreeIdx> CssTree::parent_of(CssTreeIdx idx) const {
  if (idx == ROOT) return internal_error("internal error: the root has no parent");
  if (idx >= store_->size()) return out_of_range();
  return CssTreeIdx{store_->node(static_cast<uint32_t>(idx)).parent};
}

Result<std::optional<CssTreeIdx>> CssTree::last_child(CssTreeIdx idx) const {
  if (idx >= store_->size()) return out_of_range();
  uint32_t last = store_->node(static_cast<uint32_t>(idx)).last_child;
  if (last == kNone) return std::optional<CssTreeIdx>();
  return std::optional<CssTreeIdx>(last);
}

Status CssTree::apply_children(CssTreeIdx idx) {
  if (idx >= store_->size()) return out_of_range();
  CssTreeStore& s = *store_;
  const auto top = static_cast<uint32_t>(idx);
  if (s.node(top).first_child == kNone) return internal_error("internal error: no entry found for key");

  // The subtree in preorder, by the links alone: down to a first child, else on to the next
  // sibling of the nearest node that has one. Every node reached is taken into its parent, which
  // must be a kind that holds children. Constant stack at any depth.
  uint32_t n = top;
  while (true) {
    const CssTreeNode& node = s.node(n);
    if (node.first_child != kNone) {
      // For `top` this is the only borrow check; nodes below it were checked when reached.
      if (find_borrow(s, n)) return already_borrowed();
      if (node.record == kNone || !css_kind_has_children(node.kind)) {
        return internal_error("internal error: entered unreachable code");
      }
      n = node.first_child;
    } else {
      while (n != top && s.node(n).next_sibling == kNone) n = s.node(n).parent;
      // Back at `top` the walk ends, so its own siblings stay untouched. With 2 and 4 under 1, and
      // 3 under 2, it marks 2, 3, 4, then climbs to 1.
      if (n == top) return ok_status();
      n = s.node(n).next_sibling;
    }
    if (find_borrow(s, n)) return already_borrowed();
    s.node(n).moved = true;
  }
}

Result<FinishedCssTree> CssTree::finish() && {
  if (overflowed_ || unlinked_) return out_of_range();
  if (misplaced_) return internal_error("internal error: entered unreachable code");
  // The store is handed over next, so no guard may still refer to it.
  if (!store_->borrows.empty()) return already_borrowed();
  return FinishedCssTree(std::move(store_));
}

}  // namespace tovin
