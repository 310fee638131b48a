#include "css/finished_css_tree.h"

#include "selector/list.h"

namespace tovin {

Result<bool> CssNode::is_invisible() const {
  // Invisible unless some statement reached is visible on its own. A style rule with an
  // invisible selector hides its whole subtree; every other container is only as visible as its
  // children. The subtree is visited in preorder by its links, so the first fault met is the
  // one reported.
  const CssTreeStore& s = *store_;
  const uint32_t top = idx_;
  uint32_t n = top;
  while (true) {
    const CssTreeNode& node = s.node(n);
    CssStmtRef stmt = s.stmt(n);
    bool descend = false;
    switch (node.kind) {
      case Kind::StyleRule:
        descend = !TOVIN_TRY(stmt.as_style_rule().selector.selector_list().is_invisible());
        break;
      case Kind::Declaration:
        if (!stmt.as_declaration().is_blank()) return false;
        break;
      case Kind::Media:
      case Kind::Supports:
      case Kind::KeyframeBlock:
        descend = true;
        break;
      case Kind::UnknownAtRule:
      case Kind::Comment:
      case Kind::Import:
        return false;
    }
    if (descend && node.first_child != CssTreeStore::kNone) {
      n = node.first_child;
      continue;
    }
    while (n != top && s.node(n).next_sibling == CssTreeStore::kNone) n = s.node(n).parent;
    if (n == top) return true;
    n = s.node(n).next_sibling;
  }
}

}  // namespace tovin
