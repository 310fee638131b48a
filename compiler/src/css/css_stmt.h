#pragma once
// CssStmt, one CSS output statement held by value outside the tree.
#include <variant>

#include "css/css_records.h"
#include "css/css_stmt_kind.h"
#include "css/css_stmt_ref.h"

namespace tovin {

// One CSS output statement outside the output tree: the record of its kind, held inline, and the
// mark of a group end for the kinds that have one. It is what the evaluator hands the tree (which
// moves the record into its own storage) and what `copy_without_children` makes. Its children,
// once it has any, are linked by the tree.
class CssStmt {
 public:
  using Kind = CssStmtKind;

  CssStmt(CssStyleRule rule, bool group_end = false)
      : data_(std::in_place_index<0>, std::move(rule)), group_end_(group_end) {}
  CssStmt(CssDeclaration declaration) : data_(std::in_place_index<1>, std::move(declaration)) {}
  CssStmt(CssMedia media, bool group_end = false)
      : data_(std::in_place_index<2>, std::move(media)), group_end_(group_end) {}
  CssStmt(CssUnknownAtRule rule, bool group_end = false)
      : data_(std::in_place_index<3>, std::move(rule)), group_end_(group_end) {}
  CssStmt(CssSupports supports, bool group_end = false)
      : data_(std::in_place_index<4>, std::move(supports)), group_end_(group_end) {}
  CssStmt(CssComment comment) : data_(std::in_place_index<5>, std::move(comment)) {}
  CssStmt(CssKeyframeBlock block) : data_(std::in_place_index<6>, std::move(block)) {}
  CssStmt(CssImport import) : data_(std::in_place_index<7>, std::move(import)) {}

  Kind kind() const { return static_cast<Kind>(data_.index()); }

  // Accessors; each requires the matching kind.
  CssStyleRule& as_style_rule() { return std::get<0>(data_); }
  const CssStyleRule& as_style_rule() const { return std::get<0>(data_); }
  CssDeclaration& as_declaration() { return std::get<1>(data_); }
  const CssDeclaration& as_declaration() const { return std::get<1>(data_); }
  CssMedia& as_media() { return std::get<2>(data_); }
  const CssMedia& as_media() const { return std::get<2>(data_); }
  CssUnknownAtRule& as_unknown_at_rule() { return std::get<3>(data_); }
  const CssUnknownAtRule& as_unknown_at_rule() const { return std::get<3>(data_); }
  CssSupports& as_supports() { return std::get<4>(data_); }
  const CssSupports& as_supports() const { return std::get<4>(data_); }
  const CssComment& as_comment() const { return std::get<5>(data_); }
  CssKeyframeBlock& as_keyframe_block() { return std::get<6>(data_); }
  const CssKeyframeBlock& as_keyframe_block() const { return std::get<6>(data_); }
  const CssImport& as_import() const { return std::get<7>(data_); }

  CssStmtRef ref() const {
    return std::visit([this](const auto& record) { return CssStmtRef::of(record, group_end_); }, data_);
  }
  CssStmtMut mut() {
    return std::visit([this](auto& record) { return CssStmtMut::of(record, group_end_); }, data_);
  }

  bool can_have_children() const { return css_kind_has_children(kind()); }
  bool is_group_end() const { return group_end_; }
  // Sets the mark on the four kinds that have it (css_kind_has_group_end); the others are left alone.
  void set_group_end(bool value) {
    if (css_kind_has_group_end(kind())) group_end_ = value;
  }
  bool ends_with_semicolon() const { return ref().ends_with_semicolon(); }
  Result<CssStmt> copy_without_children() const;

  // Moves the record out to `take`, called with the record of the statement's kind.
  template <class F>
  decltype(auto) take_record(F&& take) && {
    return std::visit([&](auto& record) -> decltype(auto) { return take(std::move(record)); }, data_);
  }

 private:
  std::variant<CssStyleRule, CssDeclaration, CssMedia, CssUnknownAtRule, CssSupports, CssComment,
               CssKeyframeBlock, CssImport>
      data_;
  bool group_end_ = false;
};

}  // namespace tovin
