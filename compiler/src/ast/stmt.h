#pragma once
#include <cassert>
#include <cstdint>
#include <string>

#include "ast/forward.h"
#include "ast/tagged_record.h"
#include "utils/arena.h"

namespace tovin {

// One statement of the syntax tree, one of 25 kinds: the kind and a pointer to its record
// (in one word where the platform allows, see TaggedRecord),
// which lives in the arena of the tree's stylesheet and never changes. Copying a statement
// copies the handle; it is valid while the arena lives, so whatever keeps one beyond the
// parse (a closure's declaration, a content block, a cached module) keeps the stylesheet's
// `StylesheetPtr` beside it.
class AstStmt {
 public:
  enum class Kind : uint8_t {
    If,
    For,
    Return,
    RuleSet,
    Style,
    Each,
    Media,
    Include,
    While,
    VariableDecl,
    LoudComment,
    SilentComment,
    FunctionDecl,
    Mixin,
    ContentRule,
    Warn,
    UnknownAtRule,
    ErrorRule,
    Extend,
    AtRootRule,
    Debug,
    ImportRule,
    Use,
    Forward,
    Supports,
  };

  // The record of kind R copied into the arena.
  template <class R>
  static AstStmt make(Arena& arena, const R& record);
  // A record already stored where the tree lives.
  template <class R>
  static AstStmt of(const R* record);

  Kind kind() const { return handle_.kind(); }

  // The record of kind R, or null when the statement is of another kind.
  template <class R>
  const R* get_if() const;
  // The record of kind R; the statement must be of that kind.
  template <class R>
  const R& get() const {
    const R* p = get_if<R>();
    assert(p);
    return *p;
  }
  template <class R>
  bool is() const {
    return get_if<R>() != nullptr;
  }

  void write_debug(std::string& out) const;

 private:
  AstStmt(Kind kind, const void* record) : handle_(kind, record) {}

  TaggedRecord<Kind> handle_;
};

// A list of statements in source order.
using AstBody = ArenaList<AstStmt>;

// The kind whose record is R.
template <class R>
struct StmtKindOf;

#define TOVIN_STMT_KIND(Record, KindName) \
  template <>                             \
  struct StmtKindOf<Record> {             \
    static constexpr AstStmt::Kind kind = AstStmt::Kind::KindName; \
  };
TOVIN_STMT_KIND(AstIf, If)
TOVIN_STMT_KIND(AstFor, For)
TOVIN_STMT_KIND(AstReturn, Return)
TOVIN_STMT_KIND(AstRuleSet, RuleSet)
TOVIN_STMT_KIND(AstStyle, Style)
TOVIN_STMT_KIND(AstEach, Each)
TOVIN_STMT_KIND(AstMedia, Media)
TOVIN_STMT_KIND(AstInclude, Include)
TOVIN_STMT_KIND(AstWhile, While)
TOVIN_STMT_KIND(AstVariableDecl, VariableDecl)
TOVIN_STMT_KIND(AstLoudComment, LoudComment)
TOVIN_STMT_KIND(AstSilentComment, SilentComment)
TOVIN_STMT_KIND(AstFunctionDecl, FunctionDecl)
TOVIN_STMT_KIND(AstMixin, Mixin)
TOVIN_STMT_KIND(AstContentRule, ContentRule)
TOVIN_STMT_KIND(AstWarn, Warn)
TOVIN_STMT_KIND(AstUnknownAtRule, UnknownAtRule)
TOVIN_STMT_KIND(AstErrorRule, ErrorRule)
TOVIN_STMT_KIND(AstExtendRule, Extend)
TOVIN_STMT_KIND(AstAtRootRule, AtRootRule)
TOVIN_STMT_KIND(AstDebugRule, Debug)
TOVIN_STMT_KIND(AstImportRule, ImportRule)
TOVIN_STMT_KIND(AstUseRule, Use)
TOVIN_STMT_KIND(AstForwardRule, Forward)
TOVIN_STMT_KIND(AstSupportsRule, Supports)
#undef TOVIN_STMT_KIND

template <class R>
AstStmt AstStmt::make(Arena& arena, const R& record) {
  return AstStmt(StmtKindOf<R>::kind, arena.make<R>(record));
}

template <class R>
AstStmt AstStmt::of(const R* record) {
  assert(record);
  return AstStmt(StmtKindOf<R>::kind, record);
}

template <class R>
const R* AstStmt::get_if() const {
  return kind() == StmtKindOf<R>::kind ? static_cast<const R*>(handle_.record()) : nullptr;
}

}  // namespace tovin
