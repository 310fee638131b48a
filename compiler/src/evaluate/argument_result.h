#pragma once
// What a caller hands to a callable: arguments still to be evaluated, or evaluated ones.
#include <variant>

#include "value/argument_result.h"

namespace tovin {

struct ArgumentInvocation;

// Arguments still to be evaluated (in the syntax tree, which the caller keeps alive), or
// already evaluated ones.
struct CallArguments {
  std::variant<const ArgumentInvocation*, ArgumentResult> value;
};

}  // namespace tovin
