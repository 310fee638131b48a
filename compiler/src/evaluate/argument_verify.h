#pragma once
// The check that a call's arguments fit a callable's parameters.
#include <cstddef>
#include <span>
#include <string>
#include <utility>

#include "ast/expr.h"
#include "error/result.h"
#include "interner/interner.h"
#include "source/source_span.h"
#include "value/arg_list.h"

namespace tovin {

struct ArgumentDeclaration;

// One declared parameter as the check sees it.
struct CheckedParameter {
  Identifier name;
  bool has_default = false;
};

// Checks `positional` arguments and the `named` ones (their values are not read) against a
// parameter list: an argument passed both ways, a missing argument, too many positional
// arguments, or unknown names, each with its message at `span`. Unknown names are listed in
// the order they were written.
Status verify_arguments(std::span<const CheckedParameter> parameters, bool has_rest, size_t positional,
                        std::span<const std::pair<Identifier, AstExpr>> named, SourceSpan span);
// The same against a declared parameter list and evaluated named arguments.
Status verify_arguments(const ArgumentDeclaration& declaration, size_t positional, const KeywordMap& named,
                        SourceSpan span);

// "$a", "$a or $b", "$a, $b or $c".
std::string join_dollar_names(std::span<const Identifier> names);

}  // namespace tovin
