/*
 * Builds the errors for the header's inline size checks; each message takes its figure from the
 * limit constant, so the two cannot drift apart.
 */
#include "value/value_budget.h"

#include <string>

#include "error/sass_error.h"

namespace tovin {

ErrorPtr too_many_elements(SourceSpan span) {
  return SassError::from_message(
      "Value too large: more than " + std::to_string(kMaxValueElements) + " elements.", span);
}

ErrorPtr text_too_long(SourceSpan span) {
  return SassError::from_message(
      "Value too large: a string of more than " + std::to_string(kMaxValueTextBytes) + " bytes.", span);
}

}  // namespace tovin
