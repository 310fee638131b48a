#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <tsl/ordered_map.h>

#include "ast/expr.h"
#include "error/source_span.h"
#include "interner/interner.h"

namespace tovin {

// Named arguments in source order. Backed by a vector, so that a call without named arguments
// allocates nothing.
using NamedArguments =
    tsl::ordered_map<Identifier, AstExpr, std::hash<Identifier>, std::equal_to<Identifier>,
                     std::allocator<std::pair<Identifier, AstExpr>>, std::vector<std::pair<Identifier, AstExpr>>>;

// The arguments written at a call or an @include.
struct ArgumentInvocation {
  std::vector<AstExpr> positional;
  // In source order (not the interning order of the names), so that the same input always
  // binds and reports its named arguments in the same order.
  NamedArguments named;
  std::optional<AstExpr> rest;
  std::optional<AstExpr> keyword_rest;
  SourceSpan span;

  void write_debug(std::string& out) const;
};

// One declared parameter.
struct Argument {
  Identifier name;
  std::optional<AstExpr> default_;  // "default"

  void write_debug(std::string& out) const;
};

// The parameters of a @function, @mixin or content block.
struct ArgumentDeclaration {
  std::vector<Argument> args;
  std::optional<Identifier> rest;

  void write_debug(std::string& out) const;
};

}  // namespace tovin
