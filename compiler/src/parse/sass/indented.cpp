// The indented syntax's forms of the top level, child blocks, statement ends and the
// child-block test. Not built yet: each fails where it is reached.
#include "parse/stylesheet_parser.h"

namespace tovin {

Result<AstBody> StylesheetParser::parse_indented_top_level() {
  return not_supported_yet("The indented syntax", lexer_.cursor());
}
Result<AstBody> StylesheetParser::parse_indented_children(ChildParser) {
  return not_supported_yet("The indented syntax", lexer_.cursor());
}
Status StylesheetParser::expect_indented_statement_separator() {
  return not_supported_yet("The indented syntax", lexer_.cursor());
}
Result<bool> StylesheetParser::looking_at_indented_children() {
  return not_supported_yet("The indented syntax", lexer_.cursor());
}

}  // namespace tovin
