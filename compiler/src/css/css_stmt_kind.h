#pragma once
// The kinds of CSS output statement and the record type of each.
#include <cstdint>

namespace tovin {

// The eight kinds of CSS output statement, in this fixed order.
enum class CssStmtKind : uint8_t {
  StyleRule, Declaration, Media, UnknownAtRule, Supports, Comment, KeyframeBlock, Import,
};

// The records of the kinds (css/css_records.h).
struct CssStyleRule;
struct CssDeclaration;
struct CssMedia;
struct CssUnknownAtRule;
struct CssSupports;
struct CssComment;
struct CssKeyframeBlock;
struct CssImport;
class CssDeclarationView;

// The kind whose record is `R`. A declaration has two: whole, and as the tree keeps it.
template <class R>
inline constexpr CssStmtKind kCssStmtKindOf = R::kind_is_not_a_css_record;
template <> inline constexpr CssStmtKind kCssStmtKindOf<CssStyleRule> = CssStmtKind::StyleRule;
template <> inline constexpr CssStmtKind kCssStmtKindOf<CssDeclaration> = CssStmtKind::Declaration;
template <> inline constexpr CssStmtKind kCssStmtKindOf<CssDeclarationView> = CssStmtKind::Declaration;
template <> inline constexpr CssStmtKind kCssStmtKindOf<CssMedia> = CssStmtKind::Media;
template <> inline constexpr CssStmtKind kCssStmtKindOf<CssUnknownAtRule> = CssStmtKind::UnknownAtRule;
template <> inline constexpr CssStmtKind kCssStmtKindOf<CssSupports> = CssStmtKind::Supports;
template <> inline constexpr CssStmtKind kCssStmtKindOf<CssComment> = CssStmtKind::Comment;
template <> inline constexpr CssStmtKind kCssStmtKindOf<CssKeyframeBlock> = CssStmtKind::KeyframeBlock;
template <> inline constexpr CssStmtKind kCssStmtKindOf<CssImport> = CssStmtKind::Import;

// The kinds that hold children: style rule, media, unknown at-rule, supports, keyframes block.
constexpr bool css_kind_has_children(CssStmtKind kind) {
  switch (kind) {
    case CssStmtKind::StyleRule:
    case CssStmtKind::Media:
    case CssStmtKind::UnknownAtRule:
    case CssStmtKind::Supports:
    case CssStmtKind::KeyframeBlock:
      return true;
    case CssStmtKind::Declaration:
    case CssStmtKind::Comment:
    case CssStmtKind::Import:
      return false;
  }
  return false;
}

// The kinds that end a group when marked so, followed by a blank line when expanded: style
// rule, media, unknown at-rule, supports. Their holder keeps the mark, not their record.
constexpr bool css_kind_has_group_end(CssStmtKind kind) {
  switch (kind) {
    case CssStmtKind::StyleRule:
    case CssStmtKind::Media:
    case CssStmtKind::UnknownAtRule:
    case CssStmtKind::Supports:
      return true;
    case CssStmtKind::Declaration:
    case CssStmtKind::Comment:
    case CssStmtKind::KeyframeBlock:
    case CssStmtKind::Import:
      return false;
  }
  return false;
}

}  // namespace tovin
