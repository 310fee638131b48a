/*
 * Copies a CSS statement's own record without its children, for the kinds that can hold some.
 * CssStmt forwards to its CssStmtRef, so the rules for each kind live in one switch.
 */
#include "css/css_stmt.h"

#include <iterator>

#include "css/css_records.h"
#include "error/sass_error.h"
#include "selector/list.h"

namespace tovin {

Result<CssStmt> CssStmtRef::copy_without_children() const {
  switch (kind_) {
    case Kind::StyleRule: {
      const CssStyleRule& rule = as_style_rule();
      return CssStmt(CssStyleRule{rule.selector}, is_group_end());
    }
    case Kind::Media: {
      const CssMedia& media = as_media();
      return CssStmt(CssMedia{media.queries}, is_group_end());
    }
    case Kind::UnknownAtRule: {
      const CssUnknownAtRule& rule = as_unknown_at_rule();
      return CssStmt(CssUnknownAtRule{rule.name, rule.params, rule.has_body}, is_group_end());
    }
    case Kind::Supports: {
      const CssSupports& supports = as_supports();
      return CssStmt(CssSupports{supports.params}, is_group_end());
    }
    case Kind::KeyframeBlock:
      return CssStmt(CssKeyframeBlock{as_keyframe_block().selectors});
    // These kinds are not copied here: they leave the switch and end in the internal error, which
    // has no source position. They are listed rather than left to a default, so a compiler can
    // warn when a new kind is not handled.
    case Kind::Declaration:
    case Kind::Comment:
    case Kind::Import:
      break;
  }
  return SassError::from_text("internal error: entered unreachable code", SourceSpan());
}

Result<CssStmt> CssStmt::copy_without_children() const { return ref().copy_without_children(); }

}  // namespace tovin
