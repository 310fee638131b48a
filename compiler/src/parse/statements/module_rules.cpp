// @use, @forward and @import. Not built yet: each fails at the rule.
#include "parse/stylesheet_parser.h"

namespace tovin {

Result<AstStmt> StylesheetParser::parse_use_rule(uint32_t start) { return not_supported_yet("@use", start); }
Result<AstStmt> StylesheetParser::parse_forward_rule(uint32_t start) { return not_supported_yet("@forward", start); }
Result<AstStmt> StylesheetParser::parse_import_rule(uint32_t start) { return not_supported_yet("@import", start); }

}  // namespace tovin
