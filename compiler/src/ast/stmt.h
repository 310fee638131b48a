#pragma once
#include <cassert>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>

namespace tovin {

struct AstIf;
struct AstFor;
struct AstReturn;
struct AstRuleSet;
struct AstStyle;
struct AstEach;
struct AstMedia;
struct AstInclude;
struct AstWhile;
struct AstVariableDecl;
struct AstLoudComment;
struct AstSilentComment;
struct AstFunctionDecl;
struct AstMixin;
struct AstContentRule;
struct AstWarn;
struct AstUnknownAtRule;
struct AstErrorRule;
struct AstExtendRule;
struct AstAtRootRule;
struct AstDebugRule;
struct AstImportRule;
struct AstUseRule;
struct AstForwardRule;
struct AstSupportsRule;

// One statement of the syntax tree, one of 25 kinds. The record sits behind a shared handle
// made by the parser and never changed afterwards: copying a statement list (a cached
// stylesheet, a function body kept by a closure) copies handles, not trees.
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

  // Alternatives in kind order: the index is the kind.
  using Data = std::variant<
      std::shared_ptr<const AstIf>, std::shared_ptr<const AstFor>, std::shared_ptr<const AstReturn>,
      std::shared_ptr<const AstRuleSet>, std::shared_ptr<const AstStyle>, std::shared_ptr<const AstEach>,
      std::shared_ptr<const AstMedia>, std::shared_ptr<const AstInclude>, std::shared_ptr<const AstWhile>,
      std::shared_ptr<const AstVariableDecl>, std::shared_ptr<const AstLoudComment>,
      std::shared_ptr<const AstSilentComment>, std::shared_ptr<const AstFunctionDecl>,
      std::shared_ptr<const AstMixin>, std::shared_ptr<const AstContentRule>, std::shared_ptr<const AstWarn>,
      std::shared_ptr<const AstUnknownAtRule>, std::shared_ptr<const AstErrorRule>,
      std::shared_ptr<const AstExtendRule>, std::shared_ptr<const AstAtRootRule>,
      std::shared_ptr<const AstDebugRule>, std::shared_ptr<const AstImportRule>, std::shared_ptr<const AstUseRule>,
      std::shared_ptr<const AstForwardRule>, std::shared_ptr<const AstSupportsRule>>;

  // Each record is moved into a new shared handle.
  AstStmt(AstIf record);
  AstStmt(AstFor record);
  AstStmt(AstReturn record);
  AstStmt(AstRuleSet record);
  AstStmt(AstStyle record);
  AstStmt(AstEach record);
  AstStmt(AstMedia record);
  AstStmt(AstInclude record);
  AstStmt(AstWhile record);
  AstStmt(AstVariableDecl record);
  AstStmt(AstLoudComment record);
  AstStmt(AstSilentComment record);
  AstStmt(AstFunctionDecl record);
  AstStmt(AstMixin record);
  AstStmt(AstContentRule record);
  AstStmt(AstWarn record);
  AstStmt(AstUnknownAtRule record);
  AstStmt(AstErrorRule record);
  AstStmt(AstExtendRule record);
  AstStmt(AstAtRootRule record);
  AstStmt(AstDebugRule record);
  AstStmt(AstImportRule record);
  AstStmt(AstUseRule record);
  AstStmt(AstForwardRule record);
  AstStmt(AstSupportsRule record);

  // Shares an existing record.
  template <class R>
  AstStmt(std::shared_ptr<const R> record) : data(std::in_place_type<std::shared_ptr<const R>>, std::move(record)) {
    assert(std::get<std::shared_ptr<const R>>(data));
  }

  AstStmt(const AstStmt&) = default;
  AstStmt(AstStmt&&) noexcept = default;
  // The old value is released like a destroyed one.
  AstStmt& operator=(const AstStmt& other);
  AstStmt& operator=(AstStmt&& other) noexcept;
  // Releases the record without recursion (see `release_node`).
  ~AstStmt();

  Kind kind() const { return static_cast<Kind>(data.index()); }

  // The record of kind R, or null when the statement is of another kind.
  template <class R>
  const R* get_if() const {
    const auto* p = std::get_if<std::shared_ptr<const R>>(&data);
    return p ? p->get() : nullptr;
  }
  // The record of kind R; the statement must be of that kind.
  template <class R>
  const R& get() const {
    const R* p = get_if<R>();
    assert(p);
    return *p;
  }
  // A new holder of the record of kind R (a declaration kept by a closure), or null when the
  // statement is of another kind.
  template <class R>
  std::shared_ptr<const R> share() const {
    const auto* p = std::get_if<std::shared_ptr<const R>>(&data);
    return p ? *p : nullptr;
  }

  void write_debug(std::string& out) const;

  Data data;
};

}  // namespace tovin
