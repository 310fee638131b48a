#pragma once
// CssStmt, one CSS output statement held by value outside the tree.
#include <variant>

#include "css/css_records.h"
#include "css/css_stmt_kind.h"
#include "css/css_stmt_ref.h"

namespace tovin {

// One CSS output statement outside the output tree: the record of its kind, held inline. It is
// what the evaluator hands the tree (which moves the record into its own storage) and what
// `copy_without_children` makes. Its children, once it has any, are linked by the tree.
class CssStmt {
 public:
  using Kind = CssStmtKind;

  CssStmt(CssStyleRule rule) : data_(std::in_place_index<0>, std::move(rule)) {}
  CssStmt(CssDeclaration declaration) : data_(std::in_place_index<1>, std::move(declaration)) {}
  CssStmt(CssMedia media) : data_(std::in_place_index<2>, std::move(media)) {}
  CssStmt(CssUnknownAtRule rule) : data_(std::in_place_index<3>, std::move(rule)) {}
  CssStmt(CssSupports supports) : data_(std::in_place_index<4>, std::move(supports)) {}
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
    return std::visit([](const auto& record) { return CssStmtRef::of(record); }, data_);
  }
  CssStmtMut mut() {
    return std::visit([](auto& record) { return CssStmtMut::of(record); }, data_);
  }

  bool can_have_children() const { return css_kind_has_children(kind()); }
  bool is_group_end() const { return ref().is_group_end(); }
  void set_group_end(bool value) { mut().set_group_end(value); }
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
};

}  // namespace tovin
