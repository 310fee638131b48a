#pragma once
// An operating-system failure: errno and the text shown for it.
#include <string>

namespace tovin {

// An operating-system style failure: errno (0 when the error did not come from the OS) and
// the text shown to the user.
struct OsError {
  int code = 0;
  std::string text;

  static OsError from_errno(int code);
  void write_debug(std::string& out) const;
};

}  // namespace tovin
