// The entry of the parser and the top level of a stylesheet: the syntax by file name, the
// byte-order mark, top-level variable declarations, comments and @charset.
//
// Shortcuts here, each taken only while lean_paths_ is on (shortcuts_on(), or the tests'
// set_lean_paths()): the top-level loop reads a style rule whose selector is plain text and
// starts with no name from its bytes (beside parse_top_level_statement() and
// parse_style_rule()'s almost_any_value_into()), and leaves any other to them with nothing
// consumed; parse_top_level_statement() sends a style rule that starts with no name to
// parse_style_rule() at once, where parse_statement()'s dispatch would come to it; a top-level
// body that fills the statement stack is kept in its storage (keep_statements()) instead of
// copied by finish_body(). Compared by compiler/tests/parse/lean_paths_test.cpp
// (SelectorsMatchTheFullReaders), fuzz/lean_parse_fuzz.cpp and the differential test
// (compiler/tests/differential/).
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include "error/sass_error.h"
#include "options/compile_options.h"
#include "parse/lean_scan.h"
#include "parse/names.h"
#include "parse/stylesheet_parser.h"
#include "utils/utf8.h"

namespace tovin {

InputSyntax input_syntax_for_path(std::string_view path) {
  size_t slash = path.rfind('/');
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  size_t dot = name.rfind('.');
  // A name whose only dot is its first character (".sass") has no extension.
  if (dot == std::string_view::npos || dot == 0) return InputSyntax::Scss;
  std::string_view extension = name.substr(dot + 1);
  if (find_invalid_utf8(extension) != std::string_view::npos) return InputSyntax::Scss;
  if (equals_ignoring_ascii_case(extension, "css")) return InputSyntax::Css;
  if (equals_ignoring_ascii_case(extension, "sass")) return InputSyntax::Indented;
  return InputSyntax::Scss;
}

bool is_plain_css_import(std::string_view url) {
  if (url.size() < 5) return false;
  auto starts = [url](std::string_view prefix) {
    return url.size() >= prefix.size() && equals_ignoring_ascii_case(url.substr(0, prefix.size()), prefix);
  };
  return equals_ignoring_ascii_case(url.substr(url.size() - 4), ".css") || starts("http://") ||
         starts("https://") || starts("//");
}

Result<StylesheetPtr> StylesheetParser::parse_stylesheet() {
  // A path the file system has no base for is used as it is.
  std::string url = path();
  if (options() && options()->fs) {
    auto base = options()->fs->base_url(url);
    if (base.ok()) url = std::string(std::move(base).take_value());
  }
  // The stylesheet takes the arena with it; later reads of this parser build a new tree.
  auto hand_over = [this, &url](AstBody body, bool plain_css) {
    sheet_->set_body(body, std::move(url), plain_css);
    StylesheetPtr sheet = std::move(sheet_);
    sheet_ = Rc<Stylesheet>::make();
    forget_shared_literals();
    sheet_->keep_source(lexer_.file());
    return sheet;
  };

  if (lexer_.cursor() == 0) scan_char(0xFEFF);

  if (is_indented()) {
    if (is_space_or_tab(lexer_.peek())) return error_here("Indenting at the beginning of the document is illegal.");
    AstBody body = TOVIN_TRY(parse_indented_top_level());
    return hand_over(body, false);
  }

  ScratchList<AstStmt> body(scratch_.statements);
  whitespace_without_comments();
  while (true) {
    uint32_t c = lexer_.peek();
    if (c == kEndOfInput) break;
    if (c == '$') {
      body.push_back(TOVIN_TRY(parse_variable_declaration()));
    } else if (c == '/' && lexer_.peek_n(1) == '*') {
      body.push_back(stmt(TOVIN_TRY(parse_loud_comment())));
      whitespace_without_comments();
    } else if (c == '/' && lexer_.peek_n(1) == '/') {
      body.push_back(TOVIN_TRY(parse_silent_comment()));
      whitespace_without_comments();
    } else if (c == ';') {
      lexer_.next();
      whitespace_without_comments();
    } else {
      // What parse_top_level_statement() reads for a style rule whose selector is plain text
      // and starts with no name (its lean path), read here.
      if (c != '@' && c != '}' && lean_paths_allowed() && !flags_.any(ParserFlags::kDeclarationAllowed) &&
          !looking_at_identifier()) {
        const uint32_t start = lexer_.cursor();
        const uint32_t end = plain_selector_end(lexer_.text(), start);
        if (end != start) {
          flags_.clear(ParserFlags::kUseAllowed);
          const Interpolation selector = plain_source_text(lexer_.text().substr(start, end - start));
          lexer_.set_cursor(end);
          body.push_back(TOVIN_TRY(finish_style_rule(selector, start)));
          continue;
        }
      }
      std::optional<AstStmt> statement = TOVIN_TRY(parse_top_level_statement());
      if (statement) body.push_back(*statement);
    }
  }
  return hand_over(lean_paths_ && body.fills_stack() ? keep_statements(body) : finish_body(body, arena()),
                   is_plain_css());
}

AstBody StylesheetParser::keep_statements(ScratchList<AstStmt>& statements) {
  const size_t first = statements.start();
  return sheet_->keep_statements(statements.take_stack_storage(), first);
}

Result<std::optional<AstStmt>> StylesheetParser::parse_top_level_statement() {
  // "@charset" is dropped here; spelled otherwise, or anywhere else, it is an unknown rule.
  if (lexer_.peek() == '@' && next_matches("@charset")) {
    TOVIN_TRY(expect_char('@'));
    TOVIN_TRY(expect_identifier("charset"));
    TOVIN_TRY(whitespace());
    TOVIN_TRY(parse_plain_string());
    return std::optional<AstStmt>();
  }
  // What parse_statement() would reach for any other start of a style rule, asked directly.
  const uint32_t c = lexer_.peek();
  if (lean_paths_ && !is_indented() && c != '@' && c != '}' && !flags_.any(ParserFlags::kDeclarationAllowed) &&
      !looking_at_identifier()) {
    return std::optional<AstStmt>(TOVIN_TRY(parse_style_rule()));
  }
  return std::optional<AstStmt>(TOVIN_TRY(parse_statement()));
}

ErrorPtr StylesheetParser::plain_css_variable_declaration() {
  uint32_t start = lexer_.cursor();
  if (auto s = expect_char('$'); !s.ok()) return std::move(s).take_error();
  if (auto name = parse_identifier(true); !name.ok()) return std::move(name).take_error();
  return SassError::from_text("Sass variables aren't allowed in plain CSS.", lexer_.span_from(start));
}

Result<AstStmt> StylesheetParser::parse_variable_declaration(std::optional<Located<Identifier>> namespace_,
                                                             std::optional<uint32_t> start_at) {
  if (is_plain_css()) return plain_css_variable_declaration();
  uint32_t start = start_at.value_or(lexer_.cursor());
  if (!namespace_) {
    if (std::optional<AstStmt> declaration = try_lean_variable_declaration(start)) return *declaration;
  }

  TOVIN_TRY(expect_char('$'));
  const Identifier name = TOVIN_TRY(parse_name());
  if (namespace_ && is_private_member_name(name.as_str())) {
    return SassError::from_text("Private members can't be accessed from outside their modules.",
                                lexer_.span_from(start));
  }
  TOVIN_TRY(whitespace());
  TOVIN_TRY(expect_char(':'));
  TOVIN_TRY(whitespace());
  Located<AstExpr> value = TOVIN_TRY(parse_expression());

  bool is_guarded = false;
  bool is_global = false;
  while (scan_char('!')) {
    uint32_t flag_start = lexer_.cursor();
    std::string spelled;
    const std::string_view flag = TOVIN_TRY(parse_identifier_text(spelled));
    if (flag == "default") {
      is_guarded = true;
    } else if (flag == "global") {
      if (namespace_) {
        return SassError::from_text("!global isn't allowed for variables in other modules.",
                                    lexer_.span_from(flag_start));
      }
      is_global = true;
    } else {
      return SassError::from_text("Invalid flag name.", lexer_.span_from(flag_start));
    }
    TOVIN_TRY(whitespace());
  }

  TOVIN_TRY(expect_statement_separator());
  return stmt(AstVariableDecl{namespace_, name, value.node, is_guarded, is_global,
                              lexer_.span_from(start)});
}

Result<AstStmt> StylesheetParser::parse_silent_comment() {
  if (is_indented()) return parse_indented_silent_comment();
  uint32_t start = lexer_.cursor();
  lexer_.next();
  lexer_.next();
  // Consecutive "//" lines, separated only by whitespace, form one comment that keeps the
  // text of its last line: the bytes up to the line break, which are the text as read.
  std::string_view text;
  while (true) {
    const uint32_t line_start = lexer_.cursor();
    // Up to the line break (a CR or FF reads as one), found in the bytes: no byte of a
    // multi-byte character is one.
    const std::string_view source = lexer_.text();
    lexer_.set_cursor(byte_runs::line_break(reinterpret_cast<const unsigned char*>(source.data()), line_start,
                                            static_cast<uint32_t>(source.size())));
    text = lexer_.text().substr(line_start, lexer_.cursor() - line_start);
    if (lexer_.at_end()) break;
    whitespace_without_comments();
    if (lexer_.text().substr(lexer_.cursor(), 2) != "//") break;
    lexer_.next();
    lexer_.next();
  }
  SourceSpan span = lexer_.span_from(start);
  if (is_plain_css()) return SassError::from_text("Silent comments aren't allowed in plain CSS.", span);
  return stmt(AstSilentComment{source_text(text), span});
}

Result<AstLoudComment> StylesheetParser::parse_loud_comment() {
  if (is_indented()) return parse_indented_loud_comment();
  uint32_t start = lexer_.cursor();
  TOVIN_TRY(expect_char('/'));
  TOVIN_TRY(expect_char('*'));
  InterpolationBuffer text = new_buffer();
  text.add_string("/*");
  while (true) {
    uint32_t c = lexer_.peek();
    if (c == '#' && lexer_.peek_n(1) == '{') {
      text.add_interpolation(TOVIN_TRY(parse_single_interpolation()));
    } else if (c == '*') {
      lexer_.next();
      text.add_char('*');
      if (scan_char('/')) {
        text.add_char('/');
        return AstLoudComment{text.finish(), lexer_.span_from(start)};
      }
    } else if (c == kEndOfInput) {
      return error_here("expected more input.");
    } else {
      text.add_char(lexer_.next());
    }
  }
}

}  // namespace tovin
