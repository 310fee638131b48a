#pragma once
// CssStmtRef and CssStmtMut, statements held elsewhere, read and written in place.
#include <cassert>
#include <type_traits>

#include "css/css_declaration_view.h"
#include "css/css_records.h"
#include "css/css_stmt_kind.h"
#include "error/result.h"

namespace tovin {

class CssStmt;

// A statement held elsewhere (in the output tree, or in a `CssStmt`): its kind, a pointer to its
// record and its holder's mark of a group end. Two words, copied freely; valid while the holder
// keeps the record and the mark (the tree's guards see to that). A declaration's record is its
// view in the tree and the whole declaration in a `CssStmt`; either is read as a view.
//
// The records are complete here so that the per-kind questions a writer asks of every
// statement are answered inline.
class CssStmtRef {
 public:
  using Kind = CssStmtKind;

  template <class R>
  static CssStmtRef of(const R& record, bool group_end = false) {
    return CssStmtRef(kCssStmtKindOf<R>, &record, group_end, std::is_same_v<R, CssDeclaration>);
  }

  Kind kind() const { return kind_; }

  // Accessors; each requires the matching kind.
  const CssStyleRule& as_style_rule() const { return get<CssStyleRule>(); }
  CssDeclarationView as_declaration() const {
    return whole_declaration_ ? CssDeclarationView::of(get<CssDeclaration>()) : get<CssDeclarationView>();
  }
  const CssMedia& as_media() const { return get<CssMedia>(); }
  const CssUnknownAtRule& as_unknown_at_rule() const { return get<CssUnknownAtRule>(); }
  const CssSupports& as_supports() const { return get<CssSupports>(); }
  const CssComment& as_comment() const { return get<CssComment>(); }
  const CssKeyframeBlock& as_keyframe_block() const { return get<CssKeyframeBlock>(); }
  const CssImport& as_import() const { return get<CssImport>(); }

  // The kinds that hold children: style rule, media, unknown at-rule, supports, keyframes block.
  bool can_have_children() const { return css_kind_has_children(kind_); }

  // The group-end mark of a style rule, media, unknown at-rule or supports rule; false for the
  // other kinds, which have none (css_kind_has_group_end).
  bool is_group_end() const { return group_end_; }

  // Followed by ";" when written: declarations, imports and unknown at-rules without a body.
  bool ends_with_semicolon() const {
    switch (kind_) {
      case Kind::Declaration:
      case Kind::Import:
        return true;
      case Kind::UnknownAtRule:
        return !as_unknown_at_rule().has_body;
      case Kind::StyleRule:
      case Kind::Media:
      case Kind::Supports:
      case Kind::Comment:
      case Kind::KeyframeBlock:
        return false;
    }
    return false;
  }

  // A copy without children, for opening a new branch after a nested rule. A style rule's copy
  // shares the selector handle. A kind without children is an internal error.
  Result<CssStmt> copy_without_children() const;

 protected:
  CssStmtRef(Kind kind, const void* record, bool group_end, bool whole_declaration = false)
      : record_(record), kind_(kind), group_end_(group_end), whole_declaration_(whole_declaration) {}

  template <class R>
  const R& get() const {
    assert(kind_ == kCssStmtKindOf<R>);
    return *static_cast<const R*>(record_);
  }

  const void* record_;
  Kind kind_;
  bool group_end_;
  // The record is a whole `CssDeclaration`, not the tree's view of one.
  bool whole_declaration_;

  friend class CssTreeStore;
};

// The same with write access to the record; a declaration is only read, and the mark of a group
// end is its holder's to set.
class CssStmtMut : public CssStmtRef {
 public:
  template <class R>
  static CssStmtMut of(R& record, bool group_end = false) {
    return CssStmtMut(kCssStmtKindOf<R>, &record, group_end, std::is_same_v<R, CssDeclaration>);
  }

  CssStyleRule& as_style_rule() const { return get_mut<CssStyleRule>(); }
  CssMedia& as_media() const { return get_mut<CssMedia>(); }
  CssUnknownAtRule& as_unknown_at_rule() const { return get_mut<CssUnknownAtRule>(); }
  CssSupports& as_supports() const { return get_mut<CssSupports>(); }
  CssComment& as_comment() const { return get_mut<CssComment>(); }
  CssKeyframeBlock& as_keyframe_block() const { return get_mut<CssKeyframeBlock>(); }
  CssImport& as_import() const { return get_mut<CssImport>(); }

 private:
  CssStmtMut(Kind kind, void* record, bool group_end, bool whole_declaration = false)
      : CssStmtRef(kind, record, group_end, whole_declaration) {}

  template <class R>
  R& get_mut() const {
    assert(kind_ == kCssStmtKindOf<R>);
    return *static_cast<R*>(const_cast<void*>(record_));
  }

  friend class CssTreeStore;
};

}  // namespace tovin
