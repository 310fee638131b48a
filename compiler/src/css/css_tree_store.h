#pragma once
// The storage of one output tree: nodes by index and records by kind.
#include <cstdint>
#include <vector>

#include "css/css_declaration_view.h"
#include "css/css_records.h"
#include "css/css_stmt_ref.h"
#include "utils/segmented_array.h"

namespace tovin {

// One statement of the output tree with its links. A parent's children form a list through
// `next_sibling`, in the order they were added. 24 bytes: a tree of small rules holds two
// nodes per rule, which a fresh process pays for in pages.
struct CssTreeNode {
  static constexpr uint32_t kNone = UINT32_MAX;
  // The parent's index shares a word with the kind and the flags, so indices stay below 2^27.
  static constexpr unsigned kParentBits = 27;
  // The first segment of the store's arrays holds 2^kSegmentBits elements.
  static constexpr unsigned kSegmentBits = 6;
  // A tree holds at most this many nodes, the root's included: what the arrays' segments up to
  // 2^26 elements hold. Beyond it each array would take a segment of 2^27 elements (3 GiB of
  // address space for the nodes alone), which a process under a memory cap may not get.
  static constexpr uint32_t kMaxNodes = (uint32_t{1} << kParentBits) - (uint32_t{1} << kSegmentBits);

  // The record in the store's array of its kind, which never moves; null for the root. Held
  // as an address rather than an index, so that reading a statement costs no segment lookup.
  void* record = nullptr;
  uint32_t first_child = kNone;
  uint32_t last_child = kNone;
  uint32_t next_sibling = kNone;
  // kMaxNodes for a node added under an index not in the tree.
  uint32_t parent : kParentBits = 0;
  CssStmtKind kind : 3 = CssStmtKind::StyleRule;
  // Taken into its parent by `CssTree::apply_children`: the tree no longer shows it.
  bool moved : 1 = false;
  // The statement ends a group; only for the kinds that can (css_kind_has_group_end). Kept here
  // rather than in the record, so that a style rule's record is its selector alone.
  bool group_end : 1 = false;
};
static_assert(sizeof(CssTreeNode) <= 24);

// The storage of one output tree, shared by the tree while it is built and after it is finished:
// the nodes in index order (the root first) and the records kept apart by kind, so that a
// statement costs no allocation of its own, a record never moves, and everything is freed in
// one pass per kind.
class CssTreeStore {
 public:
  static constexpr uint32_t kNone = CssTreeNode::kNone;

  CssTreeStore() { nodes_.emplace_back(); }
  CssTreeStore(CssTreeStore&&) noexcept = default;
  CssTreeStore& operator=(CssTreeStore&&) noexcept = default;

  // The nodes a guard of the tree being built holds: the node and its readers, or -1 while a
  // writer holds it. Guards are few at any time, so a short list is searched.
  struct Borrow {
    uint32_t idx;
    int32_t state;
  };
  mutable std::vector<Borrow> borrows;

  uint32_t size() const { return nodes_.size(); }
  CssTreeNode& node(uint32_t idx) { return nodes_[idx]; }
  const CssTreeNode& node(uint32_t idx) const { return nodes_[idx]; }

  // The statement of a node other than the root.
  CssStmtRef stmt(uint32_t idx) const { return stmt(nodes_[idx]); }
  CssStmtRef stmt(const CssTreeNode& n) const { return CssStmtRef(n.kind, n.record, n.group_end); }
  // The record of a declaration or style rule node.
  static const CssDeclarationView& declaration(const CssTreeNode& n) {
    return *static_cast<const CssDeclarationView*>(n.record);
  }
  static const CssStyleRule& style_rule(const CssTreeNode& n) { return *static_cast<const CssStyleRule*>(n.record); }
  CssStmtMut stmt_mut(uint32_t idx) {
    const CssTreeNode& n = nodes_[idx];
    return CssStmtMut(n.kind, n.record, n.group_end);
  }

  // Marks the statement of `idx` as a group end or not; nothing for a kind without the mark.
  void set_group_end(uint32_t idx, bool value) {
    CssTreeNode& n = nodes_[idx];
    if (css_kind_has_group_end(n.kind)) n.group_end = value;
  }
  // Marks the last child of `idx` as a group end when that child is a style rule still shown,
  // the usual case, which needs no dispatch; false, having done nothing, for any other child.
  bool mark_last_style_rule_group_end(uint32_t idx) {
    const uint32_t last = nodes_[idx].last_child;
    if (last == kNone) return false;
    CssTreeNode& n = nodes_[last];
    if (n.kind != CssStmtKind::StyleRule || n.moved) return false;
    n.group_end = true;
    return true;
  }

  // Keeps the record and appends its node as the last child of `parent`, whose node the caller
  // has looked up already, or unlinked when `parent` is not a node yet (`parent_node` null).
  // The store must not be full.
  uint32_t add(CssStyleRule&& r, uint32_t parent, CssTreeNode* parent_node) {
    return link(r, style_rules_, parent, parent_node);
  }
  // A declaration is kept as its view, all of a plain text; a computed one is kept whole besides,
  // where its view points.
  uint32_t add(CssDeclaration&& r, uint32_t parent, CssTreeNode* parent_node) {
    CssDeclarationView view =
        CssDeclarationView::of(r.is_plain_text() ? r : computed_declarations_.emplace_back(std::move(r)));
    return link(view, declarations_, parent, parent_node);
  }
  uint32_t add(CssMedia&& r, uint32_t parent, CssTreeNode* parent_node) {
    return link(r, media_, parent, parent_node);
  }
  uint32_t add(CssUnknownAtRule&& r, uint32_t parent, CssTreeNode* parent_node) {
    return link(r, unknown_at_rules_, parent, parent_node);
  }
  uint32_t add(CssSupports&& r, uint32_t parent, CssTreeNode* parent_node) {
    return link(r, supports_, parent, parent_node);
  }
  uint32_t add(CssComment&& r, uint32_t parent, CssTreeNode* parent_node) {
    return link(r, comments_, parent, parent_node);
  }
  uint32_t add(CssKeyframeBlock&& r, uint32_t parent, CssTreeNode* parent_node) {
    return link(r, keyframe_blocks_, parent, parent_node);
  }
  uint32_t add(CssImport&& r, uint32_t parent, CssTreeNode* parent_node) {
    return link(r, imports_, parent, parent_node);
  }

 private:
  template <class R, class Records>
  uint32_t link(R& record, Records& records, uint32_t parent, CssTreeNode* parent_node) {
    R& kept = records.emplace_back(std::move(record));
    uint32_t idx = nodes_.size();
    // Built whole, so that the word of the parent, kind and flags is stored at once.
    nodes_.emplace_back(CssTreeNode{&kept, kNone, kNone, kNone, parent_node ? parent : CssTreeNode::kMaxNodes,
                                    kCssStmtKindOf<R>, false, false});
    if (parent_node) {
      // Nodes never move: the parent's node is still where it was looked up.
      CssTreeNode& p = *parent_node;
      if (p.last_child == kNone) {
        p.first_child = idx;
      } else {
        nodes_[p.last_child].next_sibling = idx;
      }
      p.last_child = idx;
    }
    return idx;
  }

  static constexpr unsigned kBits = CssTreeNode::kSegmentBits;
  SegmentedArray<CssTreeNode, kBits> nodes_;
  SegmentedArray<CssStyleRule, kBits> style_rules_;
  SegmentedArray<CssDeclarationView, kBits> declarations_;
  SegmentedArray<CssDeclaration, kBits> computed_declarations_;
  SegmentedArray<CssMedia> media_;
  SegmentedArray<CssUnknownAtRule> unknown_at_rules_;
  SegmentedArray<CssSupports> supports_;
  SegmentedArray<CssComment> comments_;
  SegmentedArray<CssKeyframeBlock> keyframe_blocks_;
  SegmentedArray<CssImport> imports_;
};

}  // namespace tovin
