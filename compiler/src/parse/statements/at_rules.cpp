// The at-rules whose grammar is the statement parser's own: @at-root, @extend, the message
// rules, @media and @supports as statements, and unknown at-rules.
#include <utility>

#include "error/sass_error.h"
#include "parse/conditions/media_query_reader.h"
#include "parse/conditions/supports_condition_reader.h"
#include "parse/stylesheet_parser.h"

namespace tovin {

// Three forms are told apart by what follows the name: a "(" opens a query and then requires a
// block, a block start gives a body without a query, and anything else is read as one style rule.
// Without a query the node carries nullopt in its place.
Result<AstStmt> StylesheetParser::parse_at_root_rule(uint32_t start) {
  if (lexer_.peek() == '(') {
    // The query is kept as text around its expressions and re-parsed after evaluation.
    uint32_t query_start = lexer_.cursor();
    InterpolationBuffer query = new_buffer();
    TOVIN_TRY(expect_char('('));
    // The text is rebuilt rather than copied from the source, so the spacing comes out uniform: `(
    // without :media )` becomes "(", the first expression, ": ", the second expression and ")".
    // The span still covers the source as written.
    query.add_char('(');
    TOVIN_TRY(whitespace());
    query.add_expr(TOVIN_TRY(parse_expression()));
    if (scan_char(':')) {
      TOVIN_TRY(whitespace());
      query.add_string(": ");
      query.add_expr(TOVIN_TRY(parse_expression()));
    }
    TOVIN_TRY(expect_char(')'));
    TOVIN_TRY(whitespace());
    query.add_char(')');
    SourceSpan query_span = lexer_.span_from(query_start);
    Interpolation query_text = query.finish();
    TOVIN_TRY(whitespace());
    ChildrenWithSpan body = TOVIN_TRY(with_children(&StylesheetParser::parse_statement));
    return stmt(
        AstAtRootRule{body.children, Located<Interpolation>{query_text, query_span}, lexer_.span_from(start)});
  }
  AstBody body;
  if (TOVIN_TRY(looking_at_children())) {
    body = TOVIN_TRY(with_children(&StylesheetParser::parse_statement)).children;
  } else {
    // `@at-root .a { ... }` has no block of its own, so the style rule becomes the only statement
    // of the body.
    const AstStmt rule = TOVIN_TRY(parse_style_rule());
    body = AstBody::copy(arena(), &rule, 1);
  }
  return stmt(AstAtRootRule{body, std::nullopt, lexer_.span_from(start)});
}

// The permission is tested in the flags handed in as `before`, not in flags_.
Result<AstStmt> StylesheetParser::parse_extend_rule(uint32_t start, ParserFlags before) {
  if (!before.any(ParserFlags::kExtendAllowed)) {
    return SassError::from_text("@extend may only be used within style rules.", lexer_.span_from(start));
  }
  // The reader stops at "!", so for `.a !optional` the value ends before the "!" and the flag is
  // read next. A "!" followed by any other word is an error.
  Interpolation value = TOVIN_TRY(almost_any_value());
  bool is_optional = scan_char('!');
  if (is_optional) TOVIN_TRY(expect_identifier("optional"));
  TOVIN_TRY(expect_statement_separator());
  return stmt(AstExtendRule{value, is_optional, lexer_.span_from(start)});
}

Result<AstStmt> StylesheetParser::parse_message_rule(MessageRule kind) {
  // The rule's span is its expression's.
  Located<AstExpr> value = TOVIN_TRY(parse_expression());
  // In SCSS this only checks for the ";", "}" or end of input and leaves it in place for the block
  // loop.
  TOVIN_TRY(expect_statement_separator());
  switch (kind) {
    case MessageRule::Debug:
      return stmt(AstDebugRule{value.node, value.span});
    case MessageRule::Warn:
      return stmt(AstWarn{value.node, value.span});
    case MessageRule::Error:
      break;
  }
  return stmt(AstErrorRule{value.node, value.span});
}

Result<AstStmt> StylesheetParser::parse_media_rule(uint32_t start) {
  uint32_t query_start = lexer_.cursor();
  Interpolation query = TOVIN_TRY(MediaQueryReader(*this).parse_media_query_list());
  SourceSpan query_span = lexer_.span_from(query_start);
  ChildrenWithSpan body = TOVIN_TRY(with_children(&StylesheetParser::parse_statement));
  return stmt(AstMedia{query, query_span, body.children, lexer_.span_from(start)});
}

Result<AstStmt> StylesheetParser::parse_supports_rule(uint32_t) {
  AstSupportsCondition condition = TOVIN_TRY(SupportsConditionReader(*this).parse_supports_condition());
  TOVIN_TRY(whitespace());
  // The rule's span is its block's.
  ChildrenWithSpan body = TOVIN_TRY(with_children(&StylesheetParser::parse_statement));
  return stmt(AstSupportsRule{condition, body.children, body.span});
}

Result<AstStmt> StylesheetParser::parse_unknown_at_rule(Interpolation name, uint32_t start) {
  // Saved because these rules nest: an inner one must leave the bit set for the rest of the outer
  // one's block.
  bool was_in_unknown_at_rule = flags_.in_unknown_at_rule();
  flags_.set(ParserFlags::kInUnknownAtRule);

  std::optional<Interpolation> value;
  // The value stays nullopt, not an empty interpolation, when the name is followed directly by the
  // end of the statement, a block or a "!". In SCSS that "!" then fails at the separator check.
  if (!lexer_.next_is('!') && !at_end_of_statement()) value = TOVIN_TRY(almost_any_value());

  // Keeps `@foo;` (nullopt) distinct from `@foo {}` (an empty body).
  std::optional<AstBody> body;
  if (TOVIN_TRY(looking_at_children())) {
    body = TOVIN_TRY(with_children(&StylesheetParser::parse_statement)).children;
  } else {
    TOVIN_TRY(expect_statement_separator());
  }

  flags_.set(ParserFlags::kInUnknownAtRule, was_in_unknown_at_rule);
  return stmt(AstUnknownAtRule{name, value, body, lexer_.span_from(start)});
}

}  // namespace tovin
