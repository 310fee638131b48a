// Statement dispatch: which kind of statement starts at the cursor, and the at-rule table.
//
// Two lean paths (shortcuts), taken only while lean_paths_ is on (shortcuts_on(), or the
// tests' set_lean_paths()): parse_at_rule() takes a plain at-rule name from its bytes beside
// parse_interpolated_identifier() (any other name is read by it, nothing consumed before), and
// parse_statement() asks try_lean_extend_rule() (lean_extend.cpp) before the dispatch by name.
// Compared by compiler/tests/parse/lean_paths_test.cpp (AtRuleNamesMatchTheFullReader,
// ExtendRulesMatchTheFullReader), fuzz/lean_parse_fuzz.cpp and the differential test
// (compiler/tests/differential/).
#include <optional>
#include <string>
#include <string_view>

#include "error/sass_error.h"
#include "parse/lean_scan.h"
#include "parse/stylesheet_parser.h"

namespace tovin {
namespace {

// The at-rules this parser reads by name; Other for any other name.
enum class AtRuleName : uint8_t {
  Other, AtRoot, Content, Debug, Each, Else, Error, Extend, For, Forward, Function, If, Import, Include, Media,
  Mixin, Return, Supports, Use, Warn, While,
};

// Names compare exactly: "@EXTEND" is an unknown at-rule. By length first, so that each name
// costs one or two comparisons.
AtRuleName at_rule_name(std::string_view name) {
  using N = AtRuleName;
  switch (name.size()) {
    case 2:
      if (name == "if") return N::If;
      break;
    case 3:
      if (name == "for") return N::For;
      if (name == "use") return N::Use;
      break;
    case 4:
      if (name == "each") return N::Each;
      if (name == "else") return N::Else;
      if (name == "warn") return N::Warn;
      break;
    case 5:
      if (name == "debug") return N::Debug;
      if (name == "error") return N::Error;
      if (name == "media") return N::Media;
      if (name == "mixin") return N::Mixin;
      if (name == "while") return N::While;
      break;
    case 6:
      if (name == "extend") return N::Extend;
      if (name == "import") return N::Import;
      if (name == "return") return N::Return;
      break;
    case 7:
      if (name == "include") return N::Include;
      if (name == "content") return N::Content;
      if (name == "at-root") return N::AtRoot;
      if (name == "forward") return N::Forward;
      break;
    case 8:
      if (name == "function") return N::Function;
      if (name == "supports") return N::Supports;
      break;
    default:
      break;
  }
  return N::Other;
}

// The at-rules plain CSS refuses outright.
bool refused_in_plain_css(AtRuleName name) {
  using N = AtRuleName;
  switch (name) {
    case N::AtRoot: case N::Content: case N::Debug: case N::Each: case N::Error: case N::Extend: case N::For:
    case N::Function: case N::If: case N::Include: case N::Mixin: case N::Return: case N::Warn: case N::While:
      return true;
    case N::Other: case N::Else: case N::Forward: case N::Import: case N::Media: case N::Supports: case N::Use:
      return false;
  }
  return false;
}

}  // namespace

Result<AstStmt> StylesheetParser::parse_statement() {
  uint32_t start = lexer_.cursor();
  switch (lexer_.peek()) {
    case '@': {
      // An @extend of one plain target, the whole body of many rules, is read before the name
      // is dispatched, which would cost more than the rest of its reading. Only names starting
      // "ex" are asked.
      const std::string_view text = lexer_.text();
      if (start + 2 < text.size() && text[start + 1] == 'e' && text[start + 2] == 'x') {
        if (std::optional<AstStmt> extend = try_lean_extend_rule(start)) return *extend;
      }
      return parse_at_rule();
    }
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
  // A plain name is its bytes, as parse_interpolated_identifier() would read it; the
  // interpolation is made only for a rule that keeps its name.
  const std::string_view text = lexer_.text();
  const uint32_t name_start = lexer_.cursor();
  const uint32_t name_end = lean_paths_ ? plain_identifier_end(text, name_start) : name_start;
  std::string_view plain;
  std::optional<Interpolation> read_name;
  if (name_end != name_start) {
    plain = text.substr(name_start, name_end - name_start);
    lexer_.set_cursor(name_end);
  } else {
    read_name = TOVIN_TRY(parse_interpolated_identifier());
  }
  auto name = [&]() { return read_name ? *read_name : plain_source_text(plain); };
  TOVIN_TRY(whitespace());

  ParserFlags before = flags_;
  flags_.clear(ParserFlags::kUseAllowed);
  if (read_name) {
    std::optional<std::string_view> plain_name = read_name->as_plain();
    if (!plain_name) return parse_unknown_at_rule(*read_name, start);
    plain = *plain_name;
  }
  const AtRuleName rule = at_rule_name(plain);

  if (is_plain_css()) {
    if (refused_in_plain_css(rule)) {
      TOVIN_TRY(almost_any_value());
      return SassError::from_text("This at-rule isn't allowed in plain CSS.", lexer_.span_from(start));
    }
    if (rule == AtRuleName::Import) return parse_import_rule(start);
    if (rule == AtRuleName::Media) return parse_media_rule(start);
    if (rule == AtRuleName::Supports) return parse_supports_rule(start);
    // "-moz-document", "use", "forward", "else", "charset" and the rest pass through.
    return parse_unknown_at_rule(name(), start);
  }

  constexpr ChildParser child = &StylesheetParser::parse_statement;
  switch (rule) {
    case AtRuleName::AtRoot: return parse_at_root_rule(start);
    case AtRuleName::Content: return parse_content_rule(start);
    case AtRuleName::Debug: return parse_message_rule(MessageRule::Debug);
    case AtRuleName::Each: return parse_each_rule(child);
    case AtRuleName::Else:
    case AtRuleName::Return: return disallowed_at_rule(start);
    case AtRuleName::Error: return parse_message_rule(MessageRule::Error);
    case AtRuleName::Extend:
      if (std::optional<AstStmt> extend = try_lean_extend_rule(start)) return *extend;
      return parse_extend_rule(start, before);
    case AtRuleName::For: return parse_for_rule(child);
    case AtRuleName::Forward:
      flags_.set(ParserFlags::kUseAllowed, before.use_allowed());
      return parse_forward_rule(start);
    case AtRuleName::Function: return parse_function_rule(start);
    case AtRuleName::If: return parse_if_rule(child);
    case AtRuleName::Import: return parse_import_rule(start);
    case AtRuleName::Include: return parse_include_rule(start);
    case AtRuleName::Media: return parse_media_rule(start);
    case AtRuleName::Mixin: return parse_mixin_rule(start);
    case AtRuleName::Supports: return parse_supports_rule(start);
    case AtRuleName::Use:
      flags_.set(ParserFlags::kUseAllowed, before.use_allowed());
      return parse_use_rule(start);
    case AtRuleName::Warn: return parse_message_rule(MessageRule::Warn);
    case AtRuleName::While: return parse_while_rule(child);
    case AtRuleName::Other: break;
  }
  return parse_unknown_at_rule(name(), start);
}

ErrorPtr StylesheetParser::disallowed_at_rule(uint32_t start) {
  // The value is read so that the error covers the whole rule; a block after it is not.
  if (auto value = almost_any_value(); !value.ok()) return std::move(value).take_error();
  return SassError::from_text("This at-rule is not allowed here.", lexer_.span_from(start));
}

}  // namespace tovin
