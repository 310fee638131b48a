#pragma once
// The arguments of a call and the parameters of a callable, as the parser reads them.
#include <optional>
#include <string>
#include <utility>

#include "ast/expr.h"
#include "ast/optional_expr.h"
#include "source/source_span.h"
#include "interner/interner.h"
#include "utils/arena.h"

namespace tovin {

// The arguments written at a call or an @include.
struct ArgumentInvocation {
  ArenaList<AstExpr> positional;
  // Each name once, in source order (not the interning order of the names), so that the same
  // input always binds and reports its named arguments in the same order.
  ArenaList<std::pair<Identifier, AstExpr>> named;
  OptionalExpr<AstExpr> rest;
  OptionalExpr<AstExpr> keyword_rest;
  SourceSpan span;

  void write_debug(std::string& out) const;
};

// One declared parameter.
struct Argument {
  Identifier name;
  OptionalExpr<AstExpr> default_;  // "default"

  void write_debug(std::string& out) const;
};

// The parameters of a @function, @mixin or content block.
struct ArgumentDeclaration {
  ArenaList<Argument> args;
  std::optional<Identifier> rest;

  void write_debug(std::string& out) const;
};

}  // namespace tovin
