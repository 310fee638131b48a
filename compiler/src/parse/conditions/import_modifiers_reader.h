#pragma once
// Reads the modifiers after the URL of a plain-CSS @import.
#include <optional>

#include "ast/forward.h"
#include "error/result.h"
#include "source/source_span.h"

namespace tovin {

class Lexer;
class ValueParser;

// Reads the modifiers after the URL of a plain-CSS @import with the value parser it is made
// over: supports(...), other function-like modifiers such as layer(...), and a media query
// list.
class ImportModifiersReader {
 public:
  // A supports(...) condition becomes an expression part spanning condition_span.
  ImportModifiersReader(ValueParser& parser, SourceSpan condition_span);

  // The modifiers, none when neither an identifier nor "(" follows.
  Result<std::optional<Interpolation>> parse_import_modifiers();

 private:
  ValueParser& parser_;
  Lexer& lexer_;
  SourceSpan condition_span_;
};

}  // namespace tovin
