/*
 * Gives the expression-level parse methods of StylesheetParser bodies that read no input and
 * ignore their arguments, so each call ends in the same error. A caller that wraps the call in
 * TOVIN_TRY stops there: parse_plain_css_identifier_like() asks for its identifier first, so it
 * returns this error before it tries a special function or looks for a parenthesis.
 */
#include "parse/stylesheet_parser.h"

// Placeholders until the expression parser lands; each fails at the cursor.
namespace tovin {

Result<Located<AstExpr>> StylesheetParser::parse_expression(const StopTest&, bool, bool) {
  return error_here("Expressions are not implemented yet.");
}
Result<Located<AstExpr>> StylesheetParser::parse_expression_until_comma(bool) {
  return error_here("Expressions are not implemented yet.");
}
Result<Located<AstExpr>> StylesheetParser::parse_single_expression() {
  return error_here("Expressions are not implemented yet.");
}
Result<Interpolation> StylesheetParser::parse_single_interpolation() {
  return error_here("Expressions are not implemented yet.");
}
Result<Interpolation> StylesheetParser::parse_interpolated_identifier() {
  return error_here("Expressions are not implemented yet.");
}
Result<ArgumentInvocation> StylesheetParser::parse_argument_invocation(bool, bool) {
  return error_here("Expressions are not implemented yet.");
}
Result<Interpolation> StylesheetParser::parse_interpolated_declaration_value(bool, bool, bool) {
  return error_here("Expressions are not implemented yet.");
}
// Fails instead of returning an empty optional, which would count as success, so a caller sees an
// error and not an absent value.
Result<std::optional<Interpolation>> StylesheetParser::try_url_contents() {
  return error_here("Expressions are not implemented yet.");
}
Result<Located<StringExpr>> StylesheetParser::parse_quoted_string() {
  return error_here("Expressions are not implemented yet.");
}
Result<std::string> StylesheetParser::parse_variable_name() {
  return error_here("Expressions are not implemented yet.");
}
Result<std::string> StylesheetParser::parse_public_identifier() {
  return error_here("Expressions are not implemented yet.");
}
Status StylesheetParser::expect_char_named(uint32_t, std::string_view) {
  return error_here("Expressions are not implemented yet.");
}

}  // namespace tovin
