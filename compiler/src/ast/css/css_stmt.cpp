/*
 * Builds, moves, queries and tears down the statements of the CSS output tree. A constructor boxes
 * its record on the heap, and the variant alternative it lands in fixes the kind that every later
 * switch goes by. The tree walks all go through children_mut(): the destructor uses it to flatten
 * a subtree into a work list, and is_invisible() uses it to search for something visible. Both
 * loops keep their own stack, so nesting depth costs heap and not call stack. A statement that has
 * been moved from may still be destroyed, assigned to or asked for its children, but the as_
 * accessors need a full box.
 */
#include "ast/css/css_stmt.h"

#include <iterator>

#include "ast/css/css_records.h"
#include "error/sass_error.h"
#include "selector/list.h"

namespace tovin {

namespace {

// Returns an error value and does not abort, so a broken internal assumption reaches the caller
// through Result like any other failure. The span is a default one because there is no source
// position to point at.
ErrorPtr unreachable_error() {
  return SassError::from_text("internal error: entered unreachable code", SourceSpan());
}

}  // namespace

// Each record type has exactly one alternative in Data, so the pointer type alone selects the
// index, and with it the kind. These bodies stand here because make_unique needs the complete
// records, which the header only declares.
CssStmt::CssStmt(CssStyleRule rule) : data_(std::make_unique<CssStyleRule>(std::move(rule))) {}
CssStmt::CssStmt(CssDeclaration declaration)
    : data_(std::make_unique<CssDeclaration>(std::move(declaration))) {}
CssStmt::CssStmt(CssMedia media) : data_(std::make_unique<CssMedia>(std::move(media))) {}
CssStmt::CssStmt(CssUnknownAtRule rule) : data_(std::make_unique<CssUnknownAtRule>(std::move(rule))) {}
CssStmt::CssStmt(CssSupports supports) : data_(std::make_unique<CssSupports>(std::move(supports))) {}
CssStmt::CssStmt(CssComment comment) : data_(std::make_unique<CssComment>(std::move(comment))) {}
CssStmt::CssStmt(CssKeyframeBlock block) : data_(std::make_unique<CssKeyframeBlock>(std::move(block))) {}
CssStmt::CssStmt(CssImport import) : data_(std::make_unique<CssImport>(std::move(import))) {}

// The source keeps its variant index but its box becomes null, so kind() still answers while the
// as_ accessors would dereference null.
CssStmt::CssStmt(CssStmt&&) noexcept = default;

CssStmt& CssStmt::operator=(CssStmt&& other) noexcept {
  if (this != &other) {
    // Holding the old record until data_ is replaced lets other be a descendant of this statement:
    // the subtree it sits in stays alive while its box is taken. The old tree then goes through
    // the destructor when this local dies.
    CssStmt old(std::move(*this));
    data_ = std::move(other.data_);
  }
  return *this;
}

CssStmt::~CssStmt() {
  std::vector<CssStmt>* kids = children_mut();
  // Ends the recursion: statements popped in the loop below have been emptied first, so their own
  // destructors stop here.
  if (!kids || kids->empty()) return;
  // Descendants are taken out before they die, so no destructor below this one finds children.
  std::vector<CssStmt> pending = std::move(*kids);
  kids->clear();
  while (!pending.empty()) {
    // Takes the newest entry and appends its children. With [declaration, media] pending and three
    // statements in the media, the list becomes [declaration, x, y, z], and the media's record
    // dies alone at the end of this round.
    CssStmt last = std::move(pending.back());
    pending.pop_back();
    std::vector<CssStmt>* inner = last.children_mut();
    if (inner && !inner->empty()) {
      pending.insert(pending.end(), std::make_move_iterator(inner->begin()),
                     std::make_move_iterator(inner->end()));
      // The moved-from children are still elements of this vector. Without clearing them, the
      // destructor of last would see a non-empty list and start a work list of its own.
      inner->clear();
    }
  }
}

bool CssStmt::can_have_children() const {
  switch (kind()) {
    case Kind::StyleRule:
    case Kind::Media:
    case Kind::UnknownAtRule:
    case Kind::Supports:
    case Kind::KeyframeBlock:
      return true;
    case Kind::Declaration:
    case Kind::Comment:
    case Kind::Import:
      return false;
  }
  return false;
}

// The cast is sound because children_mut() only looks up an address and changes nothing itself.
const std::vector<CssStmt>* CssStmt::children() const { return const_cast<CssStmt*>(this)->children_mut(); }

std::vector<CssStmt>* CssStmt::children_mut() {
  // A moved-from statement holds an empty box.
  switch (kind()) {
    case Kind::StyleRule:
      // The index must equal the enumerator's position in Kind (StyleRule 0, Media 2,
      // UnknownAtRule 3, Supports 4, KeyframeBlock 6). Reordering either Kind or Data means
      // changing these numbers and the header's accessors together.
      return std::get<0>(data_) ? &std::get<0>(data_)->children : nullptr;
    case Kind::Media:
      return std::get<2>(data_) ? &std::get<2>(data_)->children : nullptr;
    case Kind::UnknownAtRule:
      return std::get<3>(data_) ? &std::get<3>(data_)->children : nullptr;
    case Kind::Supports:
      return std::get<4>(data_) ? &std::get<4>(data_)->children : nullptr;
    case Kind::KeyframeBlock:
      return std::get<6>(data_) ? &std::get<6>(data_)->children : nullptr;
    case Kind::Declaration:
    case Kind::Comment:
    case Kind::Import:
      return nullptr;
  }
  return nullptr;
}

bool CssStmt::is_group_end() const {
  switch (kind()) {
    case Kind::StyleRule:
      return as_style_rule().is_group_end;
    case Kind::Media:
      return as_media().is_group_end;
    case Kind::UnknownAtRule:
      return as_unknown_at_rule().is_group_end;
    case Kind::Supports:
      return as_supports().is_group_end;
    case Kind::Declaration:
    case Kind::Comment:
    case Kind::KeyframeBlock:
    case Kind::Import:
      return false;
  }
  return false;
}

void CssStmt::set_group_end(bool value) {
  switch (kind()) {
    case Kind::StyleRule:
      as_style_rule().is_group_end = value;
      return;
    case Kind::Media:
      as_media().is_group_end = value;
      return;
    case Kind::UnknownAtRule:
      as_unknown_at_rule().is_group_end = value;
      return;
    case Kind::Supports:
      as_supports().is_group_end = value;
      return;
    case Kind::Declaration:
    case Kind::Comment:
    case Kind::KeyframeBlock:
    case Kind::Import:
      return;
  }
}

Result<CssStmt> CssStmt::copy_without_children() const {
  switch (kind()) {
    case Kind::StyleRule: {
      const CssStyleRule& rule = as_style_rule();
      return CssStmt(CssStyleRule{rule.selector, {}, rule.is_group_end});
    }
    case Kind::Media: {
      const CssMedia& media = as_media();
      return CssStmt(CssMedia{media.queries, {}, media.is_group_end});
    }
    case Kind::UnknownAtRule: {
      const CssUnknownAtRule& rule = as_unknown_at_rule();
      // has_body is copied and not worked out from the empty child list, so a rule written with a
      // block still counts as having one and ends_with_semicolon() gives the same answer for the
      // copy.
      return CssStmt(CssUnknownAtRule{rule.name, rule.params, {}, rule.has_body, rule.is_group_end});
    }
    case Kind::Supports: {
      const CssSupports& supports = as_supports();
      return CssStmt(CssSupports{supports.params, {}, supports.is_group_end});
    }
    case Kind::KeyframeBlock:
      return CssStmt(CssKeyframeBlock{as_keyframe_block().selectors, {}});
    case Kind::Declaration:
    case Kind::Comment:
    case Kind::Import:
      break;
  }
  return unreachable_error();
}

Result<bool> CssStmt::is_invisible() const {
  // Invisible unless some statement reached is visible on its own. A style rule with an
  // invisible selector hides its whole subtree; every other container is only as visible as
  // its children. Children are visited in order, so the first fault met is the one reported.
  std::vector<const CssStmt*> pending{this};
  while (!pending.empty()) {
    const CssStmt* stmt = pending.back();
    pending.pop_back();
    switch (stmt->kind()) {
      case Kind::StyleRule:
        // Here continue goes on with the outer loop, so the children are never pushed and a
        // visible declaration under a hidden selector doesn't count.
        if (TOVIN_TRY(stmt->as_style_rule().selector.selector_list().is_invisible())) continue;
        break;
      case Kind::Declaration:
        if (!stmt->as_declaration().value.is_blank()) return false;
        continue;
      case Kind::Media:
      case Kind::Supports:
      case Kind::KeyframeBlock:
        break;
      case Kind::UnknownAtRule:
      case Kind::Comment:
      case Kind::Import:
        return false;
    }
    // Only container kinds get this far, as the others have returned or continued above; that is
    // why children() can be dereferenced without a null test.
    const std::vector<CssStmt>& kids = *stmt->children();
    // Pushing backwards makes the stack pop in source order: children a, b, c go on as c, b, a,
    // and the whole of a is searched before b.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) pending.push_back(&*it);
  }
  // A container with no children pushes nothing, so an empty media rule or an empty style rule
  // ends up invisible.
  return true;
}

bool CssStmt::ends_with_semicolon() const {
  switch (kind()) {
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

}  // namespace tovin
