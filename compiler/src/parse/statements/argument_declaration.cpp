// The parameter list of a @function, a @mixin or a content block: "(" $name [: default], ...
// [$rest...] ")".
#include <optional>
#include <string>
#include <utility>

#include "error/sass_error.h"
#include "parse/seen_names.h"
#include "parse/stylesheet_parser.h"

namespace tovin {

Result<ArgumentDeclaration> StylesheetParser::parse_argument_declaration() {
  TOVIN_TRY(expect_char('('));
  TOVIN_TRY(whitespace());

  ArgumentDeclaration declaration;
  ScratchList<Argument> args(scratch_.parameters);
  SeenNames seen;
  while (lexer_.next_is('$')) {
    const uint32_t name_start = lexer_.cursor();
    const Identifier name = TOVIN_TRY(parse_variable_name());
    const SourceSpan name_span = lexer_.span_from(name_start);
    TOVIN_TRY(whitespace());

    std::optional<AstExpr> default_;
    if (scan_char(':')) {
      TOVIN_TRY(whitespace());
      default_ = TOVIN_TRY(parse_expression_until_comma()).node;
    } else if (scan_char('.')) {
      // The rest parameter ends the list; it is not checked against the others.
      TOVIN_TRY(expect_char('.'));
      TOVIN_TRY(expect_char('.'));
      TOVIN_TRY(whitespace());
      declaration.rest = name;
      break;
    }

    if (!seen.insert(name)) return SassError::from_text("Duplicate argument.", name_span);
    args.push_back(Argument{name, default_});

    if (!scan_char(',')) break;
    TOVIN_TRY(whitespace());
  }
  TOVIN_TRY(expect_char(')'));
  declaration.args = args.finish(arena());
  return declaration;
}

}  // namespace tovin
