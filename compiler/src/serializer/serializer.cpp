/*
 * Builds the error `write_formatted` returns when its bool callback yields false.
 */
#include "serializer/serializer.h"

#include "error/os_error.h"
#include "error/sass_error.h"

namespace tovin {

ErrorPtr Serializer::formatter_error() { return SassError::from_io_error(OsError{0, "formatter error"}); }

}  // namespace tovin
