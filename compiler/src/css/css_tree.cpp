/*
 * Appends statements to the store, gives read and write access to them under run-time borrow
 * checks, and hands the store over once the tree is complete. A borrow lives in the store's short
 * list as a reader count or -1 for a writer; `get` and `get_mut` add entries, and the guards'
 * destructors remove them through `release`. The methods without a guard consult the same list
 * where they read or change a statement, but not where they only follow links. Bad parents and
 * overflow are merely flagged while adding, and surface as errors in `finish`.
 */
#include "css/css_tree.h"

#include <string>

#include "css/css_records.h"
#include "error/sass_error.h"

namespace tovin {

namespace {

constexpr uint32_t kCssTreeNone = CssTreeStore::kNone;

ErrorPtr css_tree_internal_error(std::string_view message) { return SassError::from_text(message, SourceSpan()); }

ErrorPtr css_tree_out_of_range() { return css_tree_internal_error("internal error: CSS tree index out of range"); }
ErrorPtr css_tree_already_borrowed() { return css_tree_internal_error("internal error: already borrowed"); }

// The pointer leads into `borrows`, so it is good only until the list next grows or shrinks. The
// list is mutable, which lets readers of a const store be counted.
CssTreeStore::Borrow* css_tree_find_borrow(const CssTreeStore& store, uint32_t idx) {
  for (CssTreeStore::Borrow& b : store.borrows) {
    if (b.idx == idx) return &b;
  }
  return nullptr;
}

// The root holds no statement, and one taken into its parent is no longer shown.
bool css_tree_is_present(const CssTreeNode& n) { return n.record != nullptr && !n.moved; }

}  // namespace

// The record does not carry the group-end mark, so the mark is read here and set on the node once
// that exists.
CssTreeIdx CssTree::add_stmt(CssStmt stmt, CssTreeIdx parent) {
  const bool group_end = stmt.is_group_end();
  const CssTreeIdx idx = std::move(stmt).take_record([&](auto&& record) { return add(std::move(record), parent); });
  // A statement dropped beyond the tree's capacity has no node.
  if (group_end && idx < store_->size()) store_->set_group_end(static_cast<uint32_t>(idx), true);
  return idx;
}

// The node must have an entry, which its guard guarantees. Three readers go 3, 2, 1 and then the
// entry is removed; a writer's -1 is removed at once. The last entry fills the gap, as the list
// has no order to keep.
void CssTree::release(const CssTreeStore& store, uint32_t idx) {
  CssTreeStore::Borrow* b = css_tree_find_borrow(store, idx);
  if (b->state > 1) {
    --b->state;
    return;
  }
  *b = store.borrows.back();
  store.borrows.pop_back();
}

Result<CssTree::ReadAccess> CssTree::get(CssTreeIdx idx) const {
  if (idx >= store_->size()) return css_tree_out_of_range();
  const auto i = static_cast<uint32_t>(idx);
  CssTreeStore::Borrow* b = css_tree_find_borrow(*store_, i);
  if (b && b->state < 0) return css_tree_internal_error("internal error: already mutably borrowed");
  if (b) {
    ++b->state;
  } else {
    store_->borrows.push_back({i, 1});
  }
  // The borrow is counted even when there is no statement to show, because the guard releases it
  // either way.
  if (!css_tree_is_present(store_->node(i))) return ReadAccess(store_.get(), i, std::nullopt);
  return ReadAccess(store_.get(), i, store_->stmt(i));
}

Result<CssTree::WriteAccess> CssTree::get_mut(CssTreeIdx idx) {
  if (idx >= store_->size()) return css_tree_out_of_range();
  const auto i = static_cast<uint32_t>(idx);
  // Any entry conflicts here, whether it stands for readers or a writer.
  if (css_tree_find_borrow(*store_, i)) return css_tree_already_borrowed();
  store_->borrows.push_back({i, -1});
  if (!css_tree_is_present(store_->node(i))) return WriteAccess(store_.get(), i, std::nullopt);
  return WriteAccess(store_.get(), i, store_->stmt_mut(i));
}

Result<bool> CssTree::is_style_rule(CssTreeIdx idx) const {
  if (idx >= store_->size()) return css_tree_out_of_range();
  const auto i = static_cast<uint32_t>(idx);
  if (!store_->borrows.empty()) {
    CssTreeStore::Borrow* b = css_tree_find_borrow(*store_, i);
    if (b && b->state < 0) return css_tree_internal_error("internal error: already mutably borrowed");
  }
  const CssTreeNode& node = store_->node(i);
  // The root's kind is StyleRule by default, so without the presence test it would pass for a
  // style rule.
  return css_tree_is_present(node) && node.kind == CssStmtKind::StyleRule;
}

Status CssTree::set_group_end(CssTreeIdx idx) {
  if (idx >= store_->size()) return css_tree_out_of_range();
  const auto i = static_cast<uint32_t>(idx);
  if (!store_->borrows.empty() && css_tree_find_borrow(*store_, i)) return css_tree_already_borrowed();
  if (css_tree_is_present(store_->node(i))) store_->set_group_end(i, true);
  return ok_status();
}

Result<bool> CssTree::has_later_sibling(CssTreeIdx idx) const {
  if (idx == ROOT) return false;
  if (idx >= store_->size()) return css_tree_out_of_range();
  return store_->node(static_cast<uint32_t>(idx)).next_sibling != kCssTreeNone;
}

Result<CssTreeIdx> CssTree::parent_of(CssTreeIdx idx) const {
  if (idx == ROOT) return css_tree_internal_error("internal error: the root has no parent");
  if (idx >= store_->size()) return css_tree_out_of_range();
  const uint32_t parent = store_->node(static_cast<uint32_t>(idx)).parent;
  // A node added under an unknown index stores kMaxNodes, as kNone does not fit in 27 bits. It is
  // turned back into kNone, which the other methods reject as out of range.
  return CssTreeIdx{parent == CssTreeNode::kMaxNodes ? kCssTreeNone : parent};
}

Result<std::optional<CssTreeIdx>> CssTree::last_child(CssTreeIdx idx) const {
  if (idx >= store_->size()) return css_tree_out_of_range();
  uint32_t last = store_->node(static_cast<uint32_t>(idx)).last_child;
  if (last == kCssTreeNone) return std::optional<CssTreeIdx>();
  return std::optional<CssTreeIdx>(last);
}

Status CssTree::set_last_child_group_end_checked(CssTreeIdx idx) {
  if (idx >= store_->size()) return css_tree_out_of_range();
  const uint32_t last = store_->node(static_cast<uint32_t>(idx)).last_child;
  if (last == kCssTreeNone) return ok_status();
  // The borrow that matters is the child's, since the mark is written there; `idx` itself may be
  // held.
  if (!store_->borrows.empty() && css_tree_find_borrow(*store_, last)) return css_tree_already_borrowed();
  if (css_tree_is_present(store_->node(last))) store_->set_group_end(last, true);
  return ok_status();
}

Status CssTree::apply_children(CssTreeIdx idx) {
  if (idx >= store_->size()) return css_tree_out_of_range();
  CssTreeStore& s = *store_;
  const auto top = static_cast<uint32_t>(idx);
  if (s.node(top).first_child == kCssTreeNone) return css_tree_internal_error("internal error: no entry found for key");

  // The subtree in preorder, by the links alone: down to a first child, else on to the next
  // sibling of the nearest node that has one. Every node reached is taken into its parent, which
  // must be a kind that holds children. Constant stack at any depth.
  uint32_t n = top;
  // With top 1, its children 2 and 4, and 3 under 2, the walk takes 2, 3, climbs to 2, takes 4,
  // climbs to 1 and ends.
  while (true) {
    const CssTreeNode& node = s.node(n);
    if (node.first_child != kCssTreeNone) {
      // Nodes below the top were tested before being taken; this also covers the top, which is
      // never marked as moved itself.
      if (css_tree_find_borrow(s, n)) return css_tree_already_borrowed();
      if (node.record == nullptr || !css_kind_has_children(node.kind)) {
        return css_tree_internal_error("internal error: entered unreachable code");
      }
      n = node.first_child;
    } else {
      while (n != top && s.node(n).next_sibling == kCssTreeNone) n = s.node(n).parent;
      if (n == top) return ok_status();
      n = s.node(n).next_sibling;
    }
    if (css_tree_find_borrow(s, n)) return css_tree_already_borrowed();
    // Only the flag changes: the links stay, so the walk can still climb through this node.
    s.node(n).moved = true;
  }
}

ErrorPtr CssTree::overflow_error(SourceSpan span) const {
  // `max_nodes_` counts the root, so a tree made for 3 statements has 4 and reports "more than 3".
  return SassError::from_message(
      "Output too large: more than " + std::to_string(max_nodes_ - 1) + " CSS statements.", span);
}

Result<FinishedCssTree> CssTree::finish() && {
  // The evaluator reports a full tree at the statement that filled it; one that got past it
  // is reported here, where no statement is known.
  if (overflowed_) return overflow_error(SourceSpan());
  if (unlinked_) return css_tree_out_of_range();
  if (misplaced_) return css_tree_internal_error("internal error: entered unreachable code");
  // Guards point straight into the store, so none may be out when it changes owner.
  if (!store_->borrows.empty()) return css_tree_already_borrowed();
  return FinishedCssTree(std::move(store_));
}

}  // namespace tovin
