#pragma once
// without_slash: a value as variables store it, a number's slash pair dropped.
#include <utility>

#include "value/sass_value.h"

namespace tovin {

// The value with a number's slash pair dropped, so that it prints as the computed quotient;
// every other value unchanged. Stored variables, if() branches and @return values pass
// through here.
inline SassValue without_slash(SassValue value) {
  if (value.is_number() && value.as_number().as_slash) return SassValue(value.as_number().without_slash());
  return value;
}

// The same for a value already in its place, which is then not moved at all.
inline void drop_slash(SassValue& value) {
  if (value.is_number() && value.as_number().as_slash) value = SassValue(value.as_number().without_slash());
}

}  // namespace tovin
