// @if with its @else chain, @each, @for and @while. Each takes the child parser of the block
// it stands in, so that a loop in a function body keeps the function-body rules.
//
// Lean paths (shortcuts), each taken only while lean_paths_ is on (shortcuts_on(), or the
// tests' set_lean_paths()), and giving way with nothing consumed to the full reading beside
// it: an @if condition of plain arithmetic (try_lean_arithmetic(), beside parse_expression()),
// "@else" as plain bytes in scan_else() (beside scan_identifier()), the @each variables of
// plain names (read_lean_each_variables(), beside parse_variable_name()) and an @each list of
// one variable (parse_each_list(), beside parse_expression()). Compared by
// compiler/tests/parse/lean_paths_test.cpp (IfConditionsMatchTheFullReader,
// EachListsMatchTheFullReader), fuzz/lean_parse_fuzz.cpp and the differential test
// (compiler/tests/differential/).
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "lexer/byte_runs.h"
#include "parse/lean_scan.h"
#include "parse/stylesheet_parser.h"

namespace tovin {

Result<AstStmt> StylesheetParser::parse_if_rule(ChildParser child) {
  const bool was_in_control = flags_.in_control_directive();
  flags_.set(ParserFlags::kInControlDirective);

  ScratchList<AstIfClause> clauses(scratch_.if_clauses);
  std::optional<Located<AstExpr>> lean = is_indented() ? std::nullopt : try_lean_arithmetic(LeanArithmeticEnd::kBlock);
  Located<AstExpr> condition = lean ? *lean : TOVIN_TRY(parse_expression());
  // The whitespace after each block is skipped with it.
  uint32_t block_end = 0;
  AstBody body = TOVIN_TRY(parse_children(child, &block_end));
  clauses.push_back(AstIfClause{condition.node, body});

  std::optional<AstBody> else_clause;
  // An @else if adds a clause and loops; a plain @else ends the chain.
  while (TOVIN_TRY(scan_else())) {
    TOVIN_TRY(whitespace());
    if (TOVIN_TRY(scan_identifier("if"))) {
      TOVIN_TRY(whitespace());
      Located<AstExpr> else_if = TOVIN_TRY(parse_expression());
      AstBody else_if_body = TOVIN_TRY(parse_children(child, &block_end));
      clauses.push_back(AstIfClause{else_if.node, else_if_body});
      continue;
    }
    else_clause = TOVIN_TRY(parse_children(child, &block_end));
    break;
  }

  // Only this bit is put back: a @content in a clause must still count for the mixin.
  flags_.set(ParserFlags::kInControlDirective, was_in_control);
  whitespace_without_comments();
  return stmt(AstIf{clauses.finish(arena()), else_clause});
}

Result<bool> StylesheetParser::scan_else() {
  if (is_indented()) return scan_indented_else();

  const uint32_t before = lexer_.cursor();
  TOVIN_TRY(whitespace());
  if (lean_paths_) {
    // "@else" as plain bytes, ending there: what the readers below accept.
    const std::string_view text = lexer_.text();
    const uint32_t at = lexer_.cursor();
    if (text.substr(at, 5) == "@else") {
      const uint32_t end = at + 5;
      const auto after = end < text.size() ? static_cast<unsigned char>(text[end]) : ' ';
      if (after < 0x80 && after != '\\' && !byte_runs::has_class(after, byte_runs::kName)) {
        lexer_.set_cursor(end);
        return true;
      }
    }
  }
  if (scan_char('@')) {
    // The rule name compares exactly: "@ELSE" is a rule of its own.
    if (TOVIN_TRY(scan_identifier("else", /*case_sensitive=*/true))) return true;
    if (TOVIN_TRY(scan_identifier("elseif", /*case_sensitive=*/true))) {
      // Step back so that the "if" is read as the keyword of an @else if.
      lexer_.step_back(2);
      return true;
    }
  }
  lexer_.set_cursor(before);
  return false;
}

Result<AstStmt> StylesheetParser::parse_each_rule(ChildParser child) {
  const bool was_in_control = flags_.in_control_directive();
  flags_.set(ParserFlags::kInControlDirective);

  ScratchList<Identifier> variables(scratch_.names);
  if (!read_lean_each_variables(variables)) {
    variables.push_back(TOVIN_TRY(parse_variable_name()));
    while (true) {
      TOVIN_TRY(whitespace());
      if (!scan_char(',')) break;
      TOVIN_TRY(whitespace());
      variables.push_back(TOVIN_TRY(parse_variable_name()));
    }
    TOVIN_TRY(expect_identifier("in"));
  }
  TOVIN_TRY(whitespace());
  ArenaList<Identifier> variable_list = variables.finish(arena());
  Located<AstExpr> list = TOVIN_TRY(parse_each_list());
  ChildrenWithSpan body = TOVIN_TRY(with_children(child));

  flags_.set(ParserFlags::kInControlDirective, was_in_control);
  return stmt(AstEach{variable_list, list.node, body.children});
}

bool StylesheetParser::read_lean_each_variables(ScratchList<Identifier>& variables) {
  if (!lean_paths_allowed() || syntax() != InputSyntax::Scss) return false;
  const std::string_view text = lexer_.text();
  const auto size = static_cast<uint32_t>(text.size());
  uint32_t at = lexer_.cursor();
  // "$" and a plain name, interned as parse_name() interns it, then blanks, and a "," with
  // blanks after it before the next.
  while (true) {
    if (at >= size || text[at] != '$') break;
    const uint32_t name_end = plain_name_end(text, at + 1);
    if (name_end == at + 1) break;
    variables.push_back(names_.lookup(text.substr(at + 1, name_end - at - 1)));
    at = plain_whitespace_end(text, name_end);
    if (at < size && text[at] == ',') {
      at = plain_whitespace_end(text, at + 1);
      continue;
    }
    // "in" in any case, ending there.
    if (at + 2 > size || (text[at] | 0x20) != 'i' || (text[at + 1] | 0x20) != 'n') break;
    const auto after = at + 2 < size ? static_cast<unsigned char>(text[at + 2]) : ' ';
    if (after >= 0x80 || after == '\\' || byte_runs::has_class(after, byte_runs::kName)) break;
    lexer_.set_cursor(at + 2);
    return true;
  }
  variables.clear();
  return false;
}

Result<Located<AstExpr>> StylesheetParser::parse_each_list() {
  // Mostly the list is one variable and the block follows: parse_expression() makes that the
  // variable alone, which is read here without its machinery.
  if (lean_paths_allowed() && syntax() == InputSyntax::Scss && lexer_.peek() == '$' &&
      nesting_depth() < kMaxNestingDepth) {
    const uint32_t start = lexer_.cursor();
    // A plain name and whitespace before the "{": taken from the bytes.
    const std::string_view text = lexer_.text();
    const uint32_t name_end = plain_identifier_end(text, start + 1);
    if (name_end != start + 1) {
      const uint32_t block = any_whitespace_end(text, name_end);
      if (block < text.size() && text[block] == '{') {
        const Located<AstExpr> variable = plain_variable_between(start, name_end);
        lexer_.set_cursor(block);
        return variable;
      }
    }
    const AttemptMark attempt = mark_attempt();
    Result<Located<AstExpr>> variable = parse_single_expression();
    if (variable.ok() && whitespace().ok() && lexer_.peek() == '{') return variable;
    drop_attempt(attempt);
    lexer_.set_cursor(start);
  }
  return parse_expression();
}

Result<AstStmt> StylesheetParser::parse_for_rule(ChildParser child) {
  const bool was_in_control = flags_.in_control_directive();
  flags_.set(ParserFlags::kInControlDirective);

  const uint32_t variable_start = lexer_.cursor();
  const Identifier name = TOVIN_TRY(parse_variable_name());
  Located<Identifier> variable{name, lexer_.span_from(variable_start)};
  TOVIN_TRY(whitespace());
  TOVIN_TRY(expect_identifier("from"));
  TOVIN_TRY(whitespace());

  // The start expression ends at the word "to" or "through". The test only looks; the word is
  // consumed below, so that the expression's span stops before it.
  std::optional<bool> exclusive;
  auto at_bound_word = [this, &exclusive]() -> Result<bool> {
    if (!looking_at_identifier()) return false;
    const uint32_t at = lexer_.cursor();
    std::optional<bool> found;
    if (TOVIN_TRY(scan_identifier("to"))) {
      found = true;
    } else if (TOVIN_TRY(scan_identifier("through"))) {
      found = false;
    }
    lexer_.set_cursor(at);
    if (!found) return false;
    exclusive = found;
    return true;
  };
  Located<AstExpr> from = TOVIN_TRY(parse_expression(at_bound_word));
  if (!exclusive || !TOVIN_TRY(scan_identifier(*exclusive ? "to" : "through"))) {
    return error_here("Expected \"to\" or \"through\".");
  }
  TOVIN_TRY(whitespace());
  Located<AstExpr> to = TOVIN_TRY(parse_expression());
  ChildrenWithSpan body = TOVIN_TRY(with_children(child));

  flags_.set(ParserFlags::kInControlDirective, was_in_control);
  return stmt(AstFor{variable, from, to, *exclusive, body.children});
}

Result<AstStmt> StylesheetParser::parse_while_rule(ChildParser child) {
  const bool was_in_control = flags_.in_control_directive();
  flags_.set(ParserFlags::kInControlDirective);

  Located<AstExpr> condition = TOVIN_TRY(parse_expression());
  ChildrenWithSpan body = TOVIN_TRY(with_children(child));

  flags_.set(ParserFlags::kInControlDirective, was_in_control);
  return stmt(AstWhile{condition.node, body.children});
}

}  // namespace tovin
