#pragma once
// The functions of sass:list, one per member; the global names reach the same ones.
#include "value/callable.h"

namespace tovin {

Result<SassValue> list_append(ArgumentResult&& arguments, Visitor& visitor);
Result<SassValue> list_index(ArgumentResult&& arguments, Visitor& visitor);
Result<SassValue> list_is_bracketed(ArgumentResult&& arguments, Visitor& visitor);
Result<SassValue> list_join(ArgumentResult&& arguments, Visitor& visitor);
Result<SassValue> list_length(ArgumentResult&& arguments, Visitor& visitor);
Result<SassValue> list_separator(ArgumentResult&& arguments, Visitor& visitor);
Result<SassValue> list_nth(ArgumentResult&& arguments, Visitor& visitor);
Result<SassValue> list_set_nth(ArgumentResult&& arguments, Visitor& visitor);
Result<SassValue> list_zip(ArgumentResult&& arguments, Visitor& visitor);
Result<SassValue> list_slash(ArgumentResult&& arguments, Visitor& visitor);

}  // namespace tovin
