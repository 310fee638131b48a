#include "evaluate/css_tree.h"

#include "ast/css/css_records.h"
#include "error/sass_error.h"

namespace tovin {

namespace {

constexpr uint32_t kNone = CssTreeStore::kNone;

ErrorPtr internal_error(std::string_view message) { return SassError::from_text(message, SourceSpan()); }

ErrorPtr out_of_range() { return internal_error("internal error: CSS tree index out of range"); }
ErrorPtr already_borrowed() { return internal_error("internal error: already borrowed"); }

}  // namespace

CssTreeIdx CssTree::add_stmt(CssStmt stmt, CssTreeIdx parent) {
  return std::move(stmt).take_record([&](auto&& record) { return add(std::move(record), parent); });
}

Result<CssTree::ReadAccess> CssTree::get(CssTreeIdx idx) const {
  if (idx >= store_->size()) return out_of_range();
  const CssTreeNode& n = store_->node(static_cast<uint32_t>(idx));
  if (n.borrows < 0) return internal_error("internal error: already mutably borrowed");
  ++n.borrows;
  ++guards_;
  bool present = n.record && !n.moved;
  return ReadAccess(&n.borrows, &guards_, store_->stmt(static_cast<uint32_t>(idx)), present);
}

Result<CssTree::WriteAccess> CssTree::get_mut(CssTreeIdx idx) {
  if (idx >= store_->size()) return out_of_range();
  CssTreeNode& n = store_->node(static_cast<uint32_t>(idx));
  if (n.borrows != 0) return already_borrowed();
  n.borrows = -1;
  ++guards_;
  bool present = n.record && !n.moved;
  return WriteAccess(&n.borrows, &guards_, store_->stmt_mut(static_cast<uint32_t>(idx)), present);
}

Result<bool> CssTree::has_later_sibling(CssTreeIdx idx) const {
  if (idx == ROOT) return false;
  if (idx >= store_->size()) return out_of_range();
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
      if (node.borrows != 0) return already_borrowed();
      if (!node.record || !css_kind_has_children(node.kind)) {
        return internal_error("internal error: entered unreachable code");
      }
      n = node.first_child;
    } else {
      while (n != top && s.node(n).next_sibling == kNone) n = s.node(n).parent;
      if (n == top) return ok_status();
      n = s.node(n).next_sibling;
    }
    CssTreeNode& reached = s.node(n);
    if (reached.borrows != 0) return already_borrowed();
    reached.moved = true;
  }
}

Result<FinishedCssTree> CssTree::finish() && {
  if (overflowed_ || unlinked_) return out_of_range();
  if (misplaced_) return internal_error("internal error: entered unreachable code");
  if (guards_ != 0) return already_borrowed();
  return FinishedCssTree(std::move(store_));
}

}  // namespace tovin
