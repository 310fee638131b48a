#pragma once
// SassError, the compiler's one error type, raw until it reaches the host.
#include <string>
#include <string_view>
#include <variant>

#include "error/error_ptr.h"
#include "error/os_error.h"
#include "source/source_map.h"
#include "source/source_span.h"
#include "utils/rc.h"

namespace tovin {

// An operating-system error as an error record shares it.
struct SharedOsError final : RcObject, OsError {
  explicit SharedOsError(OsError error) : OsError(std::move(error)) {}
};

// The compiler's single error type, always held through `ErrorPtr` so that a result stays
// small. It is born `Raw` (message and span) and resolved by `from_raw` when it reaches the
// host.
class SassError {
 public:
  struct Raw {
    std::string message;
    SourceSpan span;
  };
  struct ParseError {
    std::string message;
    SourceLocation loc;
    bool unicode = true;
  };
  struct IoError {
    Rc<const SharedOsError> error;
  };
  struct FromUtf8Error {
    std::string text;
  };
  using Kind = std::variant<Raw, ParseError, IoError, FromUtf8Error>;

  explicit SassError(Kind kind) : kind(std::move(kind)) {}

  static ErrorPtr from_message(std::string message, SourceSpan span);
  static ErrorPtr from_text(std::string_view message, SourceSpan span);
  static ErrorPtr from_io_error(OsError error);
  static ErrorPtr from_utf8_error(std::string text);

  // Resolves a `Raw` error through the source map; other kinds pass unchanged. A span in no
  // registered file keeps the error raw.
  static ErrorPtr from_raw(const SourceMap& map, ErrorPtr error, bool unicode);

  // The text the user sees. A `Raw` error is written as its bare message line.
  void write_text(std::string& out) const;
  std::string text() const {
    std::string out;
    write_text(out);
    return out;
  }

  // The message of a `Raw` or `ParseError`, empty for the other kinds.
  std::string_view message() const;
  // The span of a `Raw` error, or null for the other kinds.
  const SourceSpan* span() const;

  void write_debug(std::string& out) const;

  Kind kind;
};

}  // namespace tovin
