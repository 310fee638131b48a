#pragma once
#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

#include "error/result.h"

namespace tovin {

// The records of the statement kinds (ast/css/css_records.h).
struct CssStyleRule;
struct CssDeclaration;
struct CssMedia;
struct CssUnknownAtRule;
struct CssSupports;
struct CssComment;
struct CssKeyframeBlock;
struct CssImport;

// One statement of the CSS output. Each kind's record sits in its own heap box, so a statement
// is two words however large its record: the output tree's cells stay small and moving a
// statement into its parent costs nothing.
//
// Containers own their children once the tree is finished. Destroying a statement tears its
// subtree down from a work list, so any nesting depth takes constant stack.
class CssStmt {
 public:
  enum class Kind : uint8_t {
    StyleRule, Declaration, Media, UnknownAtRule, Supports, Comment, KeyframeBlock, Import,
  };

  CssStmt(CssStyleRule rule);
  CssStmt(CssDeclaration declaration);
  CssStmt(CssMedia media);
  CssStmt(CssUnknownAtRule rule);
  CssStmt(CssSupports supports);
  CssStmt(CssComment comment);
  CssStmt(CssKeyframeBlock block);
  CssStmt(CssImport import);

  CssStmt(CssStmt&&) noexcept;
  CssStmt& operator=(CssStmt&&) noexcept;
  ~CssStmt();

  Kind kind() const { return static_cast<Kind>(data_.index()); }

  // Accessors; each requires the matching kind.
  CssStyleRule& as_style_rule() { return *std::get<0>(data_); }
  const CssStyleRule& as_style_rule() const { return *std::get<0>(data_); }
  CssDeclaration& as_declaration() { return *std::get<1>(data_); }
  const CssDeclaration& as_declaration() const { return *std::get<1>(data_); }
  CssMedia& as_media() { return *std::get<2>(data_); }
  const CssMedia& as_media() const { return *std::get<2>(data_); }
  CssUnknownAtRule& as_unknown_at_rule() { return *std::get<3>(data_); }
  const CssUnknownAtRule& as_unknown_at_rule() const { return *std::get<3>(data_); }
  CssSupports& as_supports() { return *std::get<4>(data_); }
  const CssSupports& as_supports() const { return *std::get<4>(data_); }
  const CssComment& as_comment() const { return *std::get<5>(data_); }
  CssKeyframeBlock& as_keyframe_block() { return *std::get<6>(data_); }
  const CssKeyframeBlock& as_keyframe_block() const { return *std::get<6>(data_); }
  const CssImport& as_import() const { return *std::get<7>(data_); }

  // The kinds that hold children: style rule, media, unknown at-rule, supports, keyframes block.
  bool can_have_children() const;
  // The children, or null for a kind without them.
  const std::vector<CssStmt>* children() const;
  std::vector<CssStmt>* children_mut();

  // The group-end flag of a style rule, media, unknown at-rule or supports rule; false for the
  // other kinds, which have none.
  bool is_group_end() const;
  // Sets the flag on the four kinds that have it; the other kinds are left alone.
  void set_group_end(bool value);

  // A copy without children, for opening a new branch after a nested rule. A style rule's copy
  // shares the selector handle. A kind without children is an internal error.
  Result<CssStmt> copy_without_children() const;

  // Whether the statement writes nothing: a style rule with an invisible selector or only
  // invisible children, a declaration with a blank value, a media, supports or keyframes block
  // with only invisible children. Unknown at-rules, comments and imports are always written.
  // Meaningful once the children are in place (after `CssTree::finish`). A parent selector left
  // in a style rule's selector is an internal error.
  Result<bool> is_invisible() const;

  // Followed by ";" when written: declarations, imports and unknown at-rules without a body.
  bool ends_with_semicolon() const;

 private:
  using Data = std::variant<std::unique_ptr<CssStyleRule>, std::unique_ptr<CssDeclaration>,
                            std::unique_ptr<CssMedia>, std::unique_ptr<CssUnknownAtRule>,
                            std::unique_ptr<CssSupports>, std::unique_ptr<CssComment>,
                            std::unique_ptr<CssKeyframeBlock>, std::unique_ptr<CssImport>>;
  Data data_;
};

}  // namespace tovin
