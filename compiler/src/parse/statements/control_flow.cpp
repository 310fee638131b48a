// @if, @each, @for and @while. Not built yet: each fails at the rule.
#include "parse/stylesheet_parser.h"

namespace tovin {

Result<AstStmt> StylesheetParser::parse_if_rule(ChildParser) { return not_supported_yet("@if", lexer_.cursor()); }
Result<AstStmt> StylesheetParser::parse_each_rule(ChildParser) { return not_supported_yet("@each", lexer_.cursor()); }
Result<AstStmt> StylesheetParser::parse_for_rule(ChildParser) { return not_supported_yet("@for", lexer_.cursor()); }
Result<AstStmt> StylesheetParser::parse_while_rule(ChildParser) { return not_supported_yet("@while", lexer_.cursor()); }

}  // namespace tovin
