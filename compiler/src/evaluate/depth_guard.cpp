/*
 * Builds the nesting error out of line, away from the check that runs at each level.
 */
#include "evaluate/depth_guard.h"

#include "error/sass_error.h"

namespace tovin {

ErrorPtr DepthGuard::too_deep(SourceSpan span) { return SassError::from_text("Nesting too deep.", span); }

}  // namespace tovin
