#include "evaluate/css_tree.h"

#include "ast/css/css_records.h"
#include "error/sass_error.h"

namespace tovin {

namespace {

ErrorPtr internal_error(std::string_view message) { return SassError::from_text(message, SourceSpan()); }

ErrorPtr out_of_range() { return internal_error("internal error: CSS tree index out of range"); }

}  // namespace

CssTree::Cell& CssTree::Cells::emplace_back() {
  if ((size_ & (kChunkSize - 1)) == 0) chunks_.push_back(std::make_unique<Cell[]>(kChunkSize));
  return (*this)[size_++];
}

CssTree::CssTree() { cells_.emplace_back(); }
CssTree::CssTree(CssTree&&) noexcept = default;
CssTree& CssTree::operator=(CssTree&&) noexcept = default;
CssTree::~CssTree() = default;

Result<const CssTree::Cell*> CssTree::cell(CssTreeIdx idx) const {
  if (idx >= cells_.size()) return out_of_range();
  return &cells_[idx];
}

CssTreeIdx CssTree::add_stmt(CssStmt stmt, CssTreeIdx parent) {
  CssTreeIdx idx = cells_.size();
  Cell& added = cells_.emplace_back();
  added.stmt.emplace(std::move(stmt));
  added.parent = parent;
  // A parent not yet in the tree links nothing: the statement keeps its cell and `finish`
  // returns it among the top-level statements.
  if (parent < idx) {
    Cell& p = cells_[parent];
    if (p.last_child == kNone) {
      p.first_child = idx;
    } else {
      cells_[p.last_child].next_sibling = idx;
    }
    p.last_child = idx;
    ++p.child_count;
  }
  return idx;
}

Result<CssTree::ReadAccess> CssTree::get(CssTreeIdx idx) const {
  const Cell* c = TOVIN_TRY(cell(idx));
  if (c->borrows < 0) return internal_error("internal error: already mutably borrowed");
  ++c->borrows;
  return ReadAccess(&c->borrows, c->stmt ? &*c->stmt : nullptr);
}

Result<CssTree::WriteAccess> CssTree::get_mut(CssTreeIdx idx) {
  if (idx >= cells_.size()) return out_of_range();
  Cell& c = cells_[idx];
  if (c.borrows != 0) return internal_error("internal error: already borrowed");
  c.borrows = -1;
  return WriteAccess(&c.borrows, c.stmt ? &*c.stmt : nullptr);
}

Result<bool> CssTree::has_later_sibling(CssTreeIdx idx) const {
  if (idx == ROOT) return false;
  const Cell* c = TOVIN_TRY(cell(idx));
  return c->next_sibling != kNone;
}

Result<CssTreeIdx> CssTree::parent_of(CssTreeIdx idx) const {
  if (idx == ROOT) return internal_error("internal error: the root has no parent");
  const Cell* c = TOVIN_TRY(cell(idx));
  return c->parent;
}

Result<std::optional<CssTreeIdx>> CssTree::last_child(CssTreeIdx idx) const {
  const Cell* c = TOVIN_TRY(cell(idx));
  if (c->last_child == kNone) return std::optional<CssTreeIdx>();
  return std::optional<CssTreeIdx>(c->last_child);
}

Status CssTree::apply_children(CssTreeIdx idx) {
  if (idx >= cells_.size()) return out_of_range();
  if (cells_[idx].first_child == kNone) return internal_error("internal error: no entry found for key");

  // The subtree's parents in breadth-first order, then handled from the back: every child is
  // finished before it is moved into its parent, as a depth-first walk would, without recursion.
  order_.clear();
  order_.push_back(idx);
  for (size_t i = 0; i < order_.size(); ++i) {
    for (CssTreeIdx c = cells_[order_[i]].first_child; c != kNone; c = cells_[c].next_sibling) {
      if (cells_[c].first_child != kNone) order_.push_back(c);
    }
  }
  for (size_t i = order_.size(); i-- > 0;) {
    Cell& node = cells_[order_[i]];
    std::vector<CssStmt>* kids = nullptr;
    for (CssTreeIdx c = node.first_child; c != kNone; c = cells_[c].next_sibling) {
      Cell& child = cells_[c];
      if (!child.stmt) continue;
      if (!kids) {
        if (node.borrows != 0) return internal_error("internal error: already borrowed");
        kids = node.stmt ? node.stmt->children_mut() : nullptr;
        if (!kids) return internal_error("internal error: entered unreachable code");
        kids->reserve(kids->size() + node.child_count);
      }
      if (child.borrows != 0) return internal_error("internal error: already borrowed");
      kids->push_back(std::move(*child.stmt));
      child.stmt.reset();
    }
  }
  return ok_status();
}

Result<std::vector<CssStmt>> CssTree::finish() && {
  // The statement added last cannot have children.
  for (CssTreeIdx idx = 1; idx + 1 < cells_.size(); ++idx) {
    if (cells_[idx].stmt && cells_[idx].first_child != kNone) TOVIN_TRY(apply_children(idx));
  }
  std::vector<CssStmt> top;
  top.reserve(cells_[ROOT].child_count);
  for (CssTreeIdx idx = 0; idx < cells_.size(); ++idx) {
    Cell& c = cells_[idx];
    if (c.stmt) top.push_back(std::move(*c.stmt));
  }
  return top;
}

}  // namespace tovin
