// The condition of @supports. Not built yet: fails at the condition.
#include "parse/stylesheet_parser.h"

namespace tovin {

Result<AstSupportsCondition> StylesheetParser::parse_supports_condition() {
  return not_supported_yet("@supports", lexer_.cursor());
}

}  // namespace tovin
