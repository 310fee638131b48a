// Statement dispatch: which kind of statement starts at the cursor, and the at-rule table.
#include <optional>
#include <string>
#include <string_view>

#include "error/sass_error.h"
#include "parse/stylesheet_parser.h"

namespace tovin {
namespace {

// The at-rules plain CSS refuses outright.
bool refused_in_plain_css(std::string_view name) {
  static constexpr std::string_view kRefused[] = {"at-root", "content", "debug", "each",   "error",
                                                  "extend",  "for",     "function", "if", "include",
                                                  "mixin",   "return",  "warn",  "while"};
  for (std::string_view refused : kRefused) {
    if (name == refused) return true;
  }
  return false;
}

}  // namespace

Result<AstStmt> StylesheetParser::parse_statement() {
  uint32_t start = lexer_.cursor();
  switch (lexer_.peek()) {
    case '@':
      if (std::optional<AstStmt> extend = try_lean_extend_rule()) return *extend;
      return parse_at_rule();
    case '}':
      return SassError::from_text("unmatched \"}\".", lexer_.current_span());
    case '=':
      if (is_indented()) {
        // "=name" declares a mixin.
        flags_.clear(ParserFlags::kUseAllowed);
        lexer_.next();
        TOVIN_TRY(whitespace());
        return parse_mixin_rule(start);
      }
      return parse_style_rule();
    case '+':
      if (is_indented()) {
        // "+name" includes a mixin; "+ .a" is a selector.
        lexer_.next();
        if (looking_at_identifier()) {
          flags_.clear(ParserFlags::kUseAllowed);
          return parse_include_rule(start);
        }
        lexer_.set_cursor(start);
      }
      return parse_style_rule();
    default:
      break;
  }
  if (flags_.any(ParserFlags::kDeclarationAllowed)) return parse_declaration_or_style_rule();
  if (is_plain_css()) return parse_style_rule();
  return parse_variable_declaration_or_style_rule();
}

Result<AstStmt> StylesheetParser::parse_at_rule() {
  uint32_t start = lexer_.cursor();
  TOVIN_TRY(expect_char('@'));
  Interpolation name = TOVIN_TRY(parse_interpolated_identifier());
  TOVIN_TRY(whitespace());

  ParserFlags before = flags_;
  flags_.clear(ParserFlags::kUseAllowed);
  std::optional<std::string_view> plain_name = name.as_plain();
  if (!plain_name) return parse_unknown_at_rule(std::move(name), start);
  // Names compare exactly: "@EXTEND" is an unknown at-rule. As views, each test is a length
  // check and mostly no more.
  const std::string_view plain = *plain_name;

  if (is_plain_css()) {
    if (refused_in_plain_css(plain)) {
      TOVIN_TRY(almost_any_value());
      return SassError::from_text("This at-rule isn't allowed in plain CSS.", lexer_.span_from(start));
    }
    if (plain == "import") return parse_import_rule(start);
    if (plain == "media") return parse_media_rule(start);
    if (plain == "supports") return parse_supports_rule(start);
    // "-moz-document", "use", "forward", "else", "charset" and the rest pass through.
    return parse_unknown_at_rule(std::move(name), start);
  }

  constexpr ChildParser child = &StylesheetParser::parse_statement;
  if (plain == "at-root") return parse_at_root_rule(start);
  if (plain == "content") return parse_content_rule(start);
  if (plain == "debug") return parse_message_rule(MessageRule::Debug);
  if (plain == "each") return parse_each_rule(child);
  if (plain == "else" || plain == "return") return disallowed_at_rule(start);
  if (plain == "error") return parse_message_rule(MessageRule::Error);
  if (plain == "extend") return parse_extend_rule(start, before);
  if (plain == "for") return parse_for_rule(child);
  if (plain == "forward") {
    flags_.set(ParserFlags::kUseAllowed, before.use_allowed());
    return parse_forward_rule(start);
  }
  if (plain == "function") return parse_function_rule(start);
  if (plain == "if") return parse_if_rule(child);
  if (plain == "import") return parse_import_rule(start);
  if (plain == "include") return parse_include_rule(start);
  if (plain == "media") return parse_media_rule(start);
  if (plain == "mixin") return parse_mixin_rule(start);
  if (plain == "supports") return parse_supports_rule(start);
  if (plain == "use") {
    flags_.set(ParserFlags::kUseAllowed, before.use_allowed());
    return parse_use_rule(start);
  }
  if (plain == "warn") return parse_message_rule(MessageRule::Warn);
  if (plain == "while") return parse_while_rule(child);
  return parse_unknown_at_rule(std::move(name), start);
}

ErrorPtr StylesheetParser::disallowed_at_rule(uint32_t start) {
  // The value is read so that the error covers the whole rule; a block after it is not.
  if (auto value = almost_any_value(); !value.ok()) return std::move(value).take_error();
  return SassError::from_text("This at-rule is not allowed here.", lexer_.span_from(start));
}

}  // namespace tovin
