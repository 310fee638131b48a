// @function and its body, @mixin, @include and @content. Not built yet: each fails at the
// rule.
#include "parse/stylesheet_parser.h"

namespace tovin {

Result<AstStmt> StylesheetParser::parse_function_rule(uint32_t start) { return not_supported_yet("@function", start); }
Result<AstStmt> StylesheetParser::parse_function_child() {
  return not_supported_yet("A function body", lexer_.cursor());
}
Result<AstStmt> StylesheetParser::parse_mixin_rule(uint32_t start) { return not_supported_yet("@mixin", start); }
Result<AstStmt> StylesheetParser::parse_include_rule(uint32_t start) { return not_supported_yet("@include", start); }
Result<AstStmt> StylesheetParser::parse_content_rule(uint32_t start) { return not_supported_yet("@content", start); }

}  // namespace tovin
