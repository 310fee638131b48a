// Declarations: the speculative declaration-or-selector parse inside rules, property
// declarations and nested property blocks.
#include <string>
#include <string_view>
#include <utility>

#include "error/sass_error.h"
#include "parse/stylesheet_parser.h"

namespace tovin {
namespace {

bool starts_with_two_hyphens(const Interpolation& name) { return name.initial_plain_text().starts_with("--"); }
bool starts_with_two_hyphens(const InterpolationBuffer& name) { return name.initial_plain_text().starts_with("--"); }

}  // namespace

Result<AstStmt> StylesheetParser::parse_declaration_or_style_rule() {
  // In a plain-CSS style rule everything that is not an at-rule is a declaration.
  if (is_plain_css() && flags_.in_style_rule() && !flags_.in_unknown_at_rule()) {
    return parse_property_or_variable_declaration(true);
  }
  if (is_indented() && scan_char('\\')) return parse_style_rule();

  uint32_t start = lexer_.cursor();
  if (start != lean_refused_at_) {
    if (std::optional<AstStmt> lean = TOVIN_TRY(try_lean_statement())) return *lean;
    if (std::optional<AstStmt> lean = TOVIN_TRY(try_lean_interpolated_statement())) return *lean;
  }
  DeclarationOrBuffer read = TOVIN_TRY(parse_declaration_or_buffer());
  if (const AstStmt* statement = read.statement()) return *statement;
  return parse_style_rule(read.interpolation(), start);
}

bool StylesheetParser::scan_property_hack(InterpolationBuffer& name) {
  uint32_t c = lexer_.peek();
  if (c != '*' && c != ':' && c != '.' && !(c == '#' && lexer_.peek_n(1) != '{')) return false;
  name.add_char(lexer_.next());
  // An unterminated comment here is left for the readers after it to report.
  uint32_t whitespace_start = lexer_.cursor();
  (void)whitespace();
  std::string text;
  lexer_.append_raw_text(text, whitespace_start);
  name.add_string(text);
  return true;
}

// `a:hover { ... }` and `font:bold { ... }` are style rules, `font: bold { ... }` a
// declaration with nested properties. The name is read once; when the value does not parse
// as a declaration's, the cursor goes back to where the value began and the text read so far
// (name and colon kept in the buffers) goes on as a selector.
Result<StylesheetParser::DeclarationOrBuffer> StylesheetParser::parse_declaration_or_buffer() {
  uint32_t start = lexer_.cursor();
  InterpolationBuffer name_buffer = new_buffer();
  bool after_hack = scan_property_hack(name_buffer);
  if (!looking_at_interpolated_identifier()) return DeclarationOrBuffer(name_buffer.finish());

  if (after_hack) {
    // One text with the hack, as a style rule's selector joins it in the end.
    name_buffer.add_joined(TOVIN_TRY(parse_interpolated_identifier()));
  } else {
    VariableDeclOrInterpolation read = TOVIN_TRY(parse_variable_declaration_or_interpolation());
    if (const AstStmt* statement = read.statement()) return DeclarationOrBuffer(*statement);
    name_buffer.add_interpolation(read.interpolation());
  }

  flags_.clear(ParserFlags::kUseAllowed);
  if (next_matches("/*")) name_buffer.add_string(TOVIN_TRY(loud_comment_text()));

  // The whitespace and comments between the name and the value, colon included.
  std::string mid_buffer;
  uint32_t mid_start = lexer_.cursor();
  TOVIN_TRY(whitespace());
  lexer_.append_raw_text(mid_buffer, mid_start);

  if (!scan_char(':')) {
    if (!mid_buffer.empty()) name_buffer.add_char(' ');
    return DeclarationOrBuffer(name_buffer.finish());
  }
  mid_buffer += ':';

  if (starts_with_two_hyphens(name_buffer)) {
    // A custom property, whatever follows the colon.
    Interpolation name = name_buffer.finish();
    uint32_t value_start = lexer_.cursor();
    Interpolation value = TOVIN_TRY(parse_interpolated_declaration_value(false, false, true));
    SourceSpan value_span = lexer_.span_from(value_start);
    TOVIN_TRY(expect_statement_separator());
    return DeclarationOrBuffer(
        declaration_stmt(name, Located<AstExpr>{unquoted_string(value, value_span), value_span}, {}, lexer_.span_from(start)));
  }

  if (scan_char(':')) {
    // A pseudo-element: "a::before".
    name_buffer.add_string(mid_buffer);
    name_buffer.add_char(':');
    return DeclarationOrBuffer(name_buffer.finish());
  }
  if (is_indented() && looking_at_interpolated_identifier()) {
    // The indented syntax reads "name:value" without a space as a selector.
    name_buffer.add_string(mid_buffer);
    return DeclarationOrBuffer(name_buffer.finish());
  }

  std::string post_colon;
  uint32_t post_colon_start = lexer_.cursor();
  TOVIN_TRY(whitespace());
  lexer_.append_raw_text(post_colon, post_colon_start);

  if (TOVIN_TRY(looking_at_children())) {
    // Nested properties without a value: "font: { family: x }".
    Interpolation name = name_buffer.finish();
    ChildrenWithSpan body = TOVIN_TRY(with_children(&StylesheetParser::parse_declaration_child));
    return DeclarationOrBuffer(declaration_stmt(name, std::nullopt, body.children, lexer_.span_from(start)));
  }

  mid_buffer += post_colon;
  bool could_be_selector = post_colon.empty() && looking_at_interpolated_identifier();
  uint32_t before_value = lexer_.cursor();
  ParserFlags flags_before_value = flags_;
  // The value attempt reads nested interpolations that go into the tree, not into the name.
  Interpolation name = name_buffer.finish();
  const AttemptMark attempt = mark_attempt();

  // The value attempt: an expression that ends the statement, or starts a child block
  // where the text cannot be a selector.
  ErrorPtr attempt_error;
  Result<Located<AstExpr>> value = parse_expression();
  if (!value.ok()) {
    attempt_error = std::move(value).take_error();
  } else {
    Result<bool> children = looking_at_children();
    if (!children.ok()) {
      attempt_error = std::move(children).take_error();
    } else if (children.value() ? could_be_selector : !at_end_of_statement()) {
      if (Status end = expect_statement_separator(); !end.ok()) attempt_error = std::move(end).take_error();
    }
  }

  if (attempt_error) {
    if (!could_be_selector) return attempt_error;
    drop_attempt(attempt);
    lexer_.set_cursor(before_value);
    flags_ = flags_before_value;
    Interpolation additional = TOVIN_TRY(almost_any_value());
    // Text that runs up to ";" was a declaration after all, and a broken one.
    if (!is_indented() && lexer_.next_is(';')) return attempt_error;
    name_buffer.add_interpolation(name);
    name_buffer.add_string(mid_buffer);
    name_buffer.add_interpolation(additional);
    return DeclarationOrBuffer(name_buffer.finish());
  }

  if (TOVIN_TRY(looking_at_children())) {
    ChildrenWithSpan body = TOVIN_TRY(with_children(&StylesheetParser::parse_declaration_child));
    return DeclarationOrBuffer(declaration_stmt(name, value.value(), body.children, lexer_.span_from(start)));
  }
  TOVIN_TRY(expect_statement_separator());
  return DeclarationOrBuffer(declaration_stmt(name, value.value(), {}, lexer_.span_from(start)));
}

Result<AstStmt> StylesheetParser::parse_declaration_child() {
  if (lexer_.peek() == '@') {
    uint32_t start = lexer_.cursor();
    lexer_.next();
    std::string name = TOVIN_TRY(parse_identifier());
    TOVIN_TRY(whitespace());
    constexpr ChildParser child = &StylesheetParser::parse_declaration_child;
    if (name == "content") return parse_content_rule(start);
    if (name == "debug") return parse_message_rule(MessageRule::Debug);
    if (name == "each") return parse_each_rule(child);
    if (name == "error") return parse_message_rule(MessageRule::Error);
    if (name == "for") return parse_for_rule(child);
    if (name == "if") return parse_if_rule(child);
    if (name == "include") return parse_include_rule(start);
    if (name == "warn") return parse_message_rule(MessageRule::Warn);
    if (name == "while") return parse_while_rule(child);
    return disallowed_at_rule(start);
  }
  return parse_property_or_variable_declaration(false);
}

Result<AstStmt> StylesheetParser::parse_property_or_variable_declaration(bool parse_custom_properties) {
  uint32_t start = lexer_.cursor();
  Interpolation name;
  {
    InterpolationBuffer hacked = new_buffer();
    if (scan_property_hack(hacked)) {
      hacked.add_interpolation(TOVIN_TRY(parse_interpolated_identifier()));
      name = hacked.finish();
    } else if (!is_plain_css()) {
      VariableDeclOrInterpolation read = TOVIN_TRY(parse_variable_declaration_or_interpolation());
      if (const AstStmt* statement = read.statement()) return *statement;
      name = read.interpolation();
    } else {
      name = TOVIN_TRY(parse_interpolated_identifier());
    }
  }

  TOVIN_TRY(whitespace());
  TOVIN_TRY(expect_char(':'));

  if (parse_custom_properties && starts_with_two_hyphens(name)) {
    Interpolation value = TOVIN_TRY(parse_interpolated_declaration_value(false, false, true));
    SourceSpan span = lexer_.span_from(start);
    TOVIN_TRY(expect_statement_separator());
    return declaration_stmt(name, Located<AstExpr>{unquoted_string(value, span), span}, {}, span);
  }

  auto nested_error = [&]() -> ErrorPtr {
    if (is_plain_css()) return error_here("Nested declarations aren't allowed in plain CSS.");
    return SassError::from_text("Declarations whose names begin with \"--\" may not be nested", lexer_.span_from(start));
  };

  TOVIN_TRY(whitespace());
  if (TOVIN_TRY(looking_at_children())) {
    if (is_plain_css() || starts_with_two_hyphens(name)) return nested_error();
    ChildrenWithSpan body = TOVIN_TRY(with_children(&StylesheetParser::parse_declaration_child));
    return declaration_stmt(name, std::nullopt, body.children, lexer_.span_from(start));
  }

  Located<AstExpr> value = TOVIN_TRY(parse_expression());
  if (TOVIN_TRY(looking_at_children())) {
    if (is_plain_css() || (starts_with_two_hyphens(name) && value.node.kind() != AstExpr::Kind::String)) {
      return nested_error();
    }
    ChildrenWithSpan body = TOVIN_TRY(with_children(&StylesheetParser::parse_declaration_child));
    return declaration_stmt(name, value, body.children, lexer_.span_from(start));
  }
  TOVIN_TRY(expect_statement_separator());
  return declaration_stmt(name, value, {}, lexer_.span_from(start));
}

}  // namespace tovin
