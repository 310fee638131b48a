/*
 * Pairs an errno code with its strerror text, copied at once because a later call may overwrite
 * that buffer.
 */
#include "error/os_error.h"

#include <cstring>

#include "utils/debug_text.h"

namespace tovin {

OsError OsError::from_errno(int code) { return OsError{code, std::strerror(code)}; }

void OsError::write_debug(std::string& out) const {
  out += "OsError { code: ";
  out += std::to_string(code);
  out += ", text: ";
  debug_quoted(out, text);
  out += " }";
}

}  // namespace tovin
