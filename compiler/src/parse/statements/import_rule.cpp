// @import: a list of stylesheets to load, or of plain CSS imports kept for the output. In
// plain CSS only the second kind exists, one per rule.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "parse/conditions/import_modifiers_reader.h"
#include "parse/stylesheet_parser.h"

namespace tovin {

Result<Interpolation> StylesheetParser::parse_import_url_function(uint32_t start) {
  TOVIN_TRY(expect_identifier("url"));
  InterpolationBuffer url = new_buffer();
  if (std::optional<Interpolation> contents = TOVIN_TRY(try_url_contents())) {
    const SourceSpan span = lexer_.span_from(start);
    url.add_expr(Located<AstExpr>{unquoted_string(*contents, span), span});
    return url.finish();
  }
  // A body that needs parsing is kept as a call of a plain CSS function url().
  ArgumentInvocation args = TOVIN_TRY(parse_argument_invocation());
  const SourceSpan span = lexer_.span_from(start);
  AstExpr call = expr(InterpolatedFunction{Interpolation::new_plain(arena(), "url"), args, span});
  url.add_expr(Located<AstExpr>{call, span});
  return url.finish();
}

Result<AstImport> StylesheetParser::parse_import_argument() {
  const uint32_t start = lexer_.cursor();
  if (lexer_.next_is('u') || lexer_.next_is('U')) {
    Interpolation url = TOVIN_TRY(parse_import_url_function(start));
    const SourceSpan url_span = lexer_.span_from(start);
    TOVIN_TRY(whitespace());
    std::optional<Interpolation> modifiers = TOVIN_TRY(ImportModifiersReader(*this, start_span_).parse_import_modifiers());
    const SourceSpan span = modifiers ? lexer_.span_from(start) : url_span;
    return AstImport(AstPlainCssImport{url, modifiers, span});
  }

  std::string url = TOVIN_TRY(parse_plain_string());
  // The text as written, quotes included, for a plain CSS import.
  std::string raw = lexer_.raw_text(start);
  const SourceSpan url_span = lexer_.span_from(start);
  TOVIN_TRY(whitespace());
  std::optional<Interpolation> modifiers = TOVIN_TRY(ImportModifiersReader(*this, start_span_).parse_import_modifiers());
  const SourceSpan span = modifiers ? lexer_.span_from(start) : url_span;
  if (!modifiers && !is_plain_css_import(url)) return AstImport(AstSassImport{store_text(url), span});
  return AstImport(AstPlainCssImport{Interpolation::new_plain(arena(), raw), modifiers, span});
}

Result<AstStmt> StylesheetParser::parse_import_rule(uint32_t start) {
  if (is_plain_css()) return parse_plain_css_import_rule();

  ScratchList<AstImport> imports(scratch_.imports);
  bool loads_stylesheet = false;
  do {
    TOVIN_TRY(whitespace());
    AstImport import = TOVIN_TRY(parse_import_argument());
    loads_stylesheet = loads_stylesheet || import.kind() == AstImport::Kind::Sass;
    imports.push_back(import);
    TOVIN_TRY(whitespace());
  } while (scan_char(','));

  // Loading a stylesheet from a mixin or a control rule is refused; plain CSS imports are
  // fine there. Checked once the whole rule has been read, so syntax errors come first.
  if (loads_stylesheet && (flags_.in_mixin() || flags_.in_control_directive())) return disallowed_at_rule(start);
  // What follows the last URL is the enclosing block's to read.
  return stmt(AstImportRule{imports.finish(arena())});
}

Result<AstStmt> StylesheetParser::parse_plain_css_import_rule() {
  const uint32_t start = lexer_.cursor();
  Interpolation url;
  if (lexer_.next_is('u') || lexer_.next_is('U')) {
    url = TOVIN_TRY(parse_import_url_function(start));
  } else if (lexer_.next_is('"') || lexer_.next_is('\'')) {
    Located<StringExpr> string = TOVIN_TRY(parse_quoted_string());
    InterpolationBuffer text = new_buffer();
    string.node.append_as_interpolation(text, /*escape_interpolation=*/false);
    url = text.finish();
  } else {
    // Not a quoted string: the plain-string reader gives the error.
    TOVIN_TRY(parse_plain_string());
  }
  const SourceSpan url_span = lexer_.span_from(start);
  TOVIN_TRY(whitespace());
  std::optional<Interpolation> modifiers = TOVIN_TRY(ImportModifiersReader(*this, start_span_).parse_import_modifiers());
  const SourceSpan span = modifiers ? lexer_.span_from(start) : url_span;
  TOVIN_TRY(expect_statement_separator());

  return stmt(AstImportRule{arena().list({AstImport(AstPlainCssImport{url, modifiers, span})})});
}

}  // namespace tovin
