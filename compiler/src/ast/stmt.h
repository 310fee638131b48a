#pragma once
// The statement handle of the syntax tree, its kinds, and bodies of statements.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "ast/forward.h"
#include "ast/tree_handle.h"

namespace tovin {

// The kinds of statement.
enum class AstStmtKind : uint8_t {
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

// The kind whose record is R.
template <class R>
struct StmtKindOf;

// One statement of the syntax tree, one of 25 kinds, as a TreeHandle. Whatever keeps one beyond
// the parse (a closure's declaration, a content block, a cached module) keeps the stylesheet's
// `StylesheetPtr` beside it.
class AstStmt : public TreeHandle<AstStmt, AstStmtKind, StmtKindOf> {
  using Base = TreeHandle<AstStmt, AstStmtKind, StmtKindOf>;

 public:
  void write_debug(std::string& out) const;

 private:
  friend Base;
  friend class AstBody;
  using Base::Base;
};

// A list of statements in source order, as small as a statement: most bodies hold one
// statement or none, and such a body keeps its statement in place. A longer body points at its
// length and its statements in the arena, or at its length and where its statements are kept
// (a stylesheet keeps its top-level statements in the list they were read into). Copying a
// body copies the view; the statements of a one-statement body live in the body itself, so
// pointers into a copy last as long as the copy.
class AstBody {
 public:
  constexpr AstBody() : head_(kEmpty, nullptr) {}
  // Copies of the statements; a body of one statement or none needs no arena memory.
  static AstBody copy(Arena& arena, const AstStmt* statements, size_t n) {
    if (n == 0) return AstBody();
    if (n == 1) return AstBody(statements[0]);
    assert(n <= UINT32_MAX);
    auto* header = static_cast<uint64_t*>(arena.allocate(sizeof(uint64_t) + sizeof(AstStmt) * n, alignof(uint64_t)));
    *header = n;
    auto* out = reinterpret_cast<AstStmt*>(header + 1);
    for (size_t i = 0; i < n; ++i) ::new (out + i) AstStmt(statements[i]);
    return AstBody(AstStmt(kList, header));
  }
  // A view of statements stored elsewhere, which must outlive the tree; the length and the
  // address take arena memory.
  static AstBody kept_at(Arena& arena, const AstStmt* statements, size_t n) {
    if (n <= 1) return copy(arena, statements, n);
    assert(n <= UINT32_MAX);
    return AstBody(AstStmt(kKeptList, arena.make<KeptList>(KeptList{n, statements})));
  }
  static AstBody list(Arena& arena, std::initializer_list<AstStmt> statements) {
    return copy(arena, statements.begin(), statements.size());
  }

  const AstStmt* begin() const {
    const AstStmt::Kind kind = head_.kind();
    if (kind == kList) return reinterpret_cast<const AstStmt*>(static_cast<const uint64_t*>(head_.handle_.record()) + 1);
    if (kind == kKeptList) return static_cast<const KeptList*>(head_.handle_.record())->statements;
    return &head_;
  }
  const AstStmt* end() const { return begin() + size(); }
  size_t size() const {
    const AstStmt::Kind kind = head_.kind();
    // Both list forms start with their length.
    if (kind == kList || kind == kKeptList) return static_cast<size_t>(*static_cast<const uint64_t*>(head_.handle_.record()));
    return kind == kEmpty ? 0 : 1;
  }
  bool empty() const { return head_.kind() == kEmpty; }
  const AstStmt& operator[](size_t i) const {
    assert(i < size());
    return begin()[i];
  }
  const AstStmt& front() const { return (*this)[0]; }
  const AstStmt& back() const { return (*this)[size() - 1]; }

  void write_debug(std::string& out) const;

 private:
  // Kinds no statement has: the head of an empty body, and the heads of the longer ones.
  static constexpr AstStmt::Kind kKeptList = static_cast<AstStmt::Kind>(0xFD);
  static constexpr AstStmt::Kind kEmpty = static_cast<AstStmt::Kind>(0xFE);
  static constexpr AstStmt::Kind kList = static_cast<AstStmt::Kind>(0xFF);
  struct KeptList {
    uint64_t size;
    const AstStmt* statements;
  };
  explicit AstBody(AstStmt head) : head_(head) {}

  AstStmt head_;
};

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

}  // namespace tovin
