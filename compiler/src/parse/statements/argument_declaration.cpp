// The parameter list of a @function, a @mixin or a content block: "(" $name [: default], ...
// [$rest...] ")".
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>

#include "parse/stylesheet_parser.h"

namespace tovin {

Result<ArgumentDeclaration> StylesheetParser::parse_argument_declaration() {
  TOVIN_TRY(expect_char('('));
  TOVIN_TRY(whitespace());

  ArgumentDeclaration declaration;
  std::unordered_set<Identifier> seen;
  while (lexer_.next_is('$')) {
    const uint32_t name_start = lexer_.cursor();
    Identifier name = Identifier::from_string(TOVIN_TRY(parse_variable_name()));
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

    if (!seen.insert(name).second) return SassError::from_text("Duplicate argument.", name_span);
    declaration.args.push_back(Argument{name, std::move(default_)});

    if (!scan_char(',')) break;
    TOVIN_TRY(whitespace());
  }
  TOVIN_TRY(expect_char(')'));
  return declaration;
}

}  // namespace tovin
