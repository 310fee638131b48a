// @use and @forward, with their `with` configurations and the member lists of show and hide.
// The parser records what is written; loading and checking happen during evaluation.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "error/sass_error.h"
#include "parse/seen_names.h"
#include "parse/stylesheet_parser.h"

namespace tovin {
namespace {

// The last component of a "/"-separated path, trailing separators and "." parts ignored;
// empty when there is none or it is "..".
std::string_view final_path_component(std::string_view path) {
  // Walks from the right, with `end` as the exclusive end of what is still unread. For
  // "lib/theme/./" the parts seen are "" (after the last slash), then ".", then "theme", which is
  // returned. A ".." stops the walk with an empty result, since the name it leads to is not in the
  // URL.
  size_t end = path.size();
  while (end > 0) {
    size_t slash = path.rfind('/', end - 1);
    size_t begin = slash == std::string_view::npos ? 0 : slash + 1;
    std::string_view part = path.substr(begin, end - begin);
    if (!part.empty() && part != ".") return part == ".." ? std::string_view() : part;
    if (slash == std::string_view::npos) break;
    end = slash;
  }
  return {};
}

}  // namespace

Result<AstStmt> StylesheetParser::parse_use_rule(uint32_t start) {
  const uint32_t url_start = lexer_.cursor();
  std::string url = TOVIN_TRY(parse_plain_string());
  // Taken before whitespace() so that the span ends with the closing quote.
  const SourceSpan url_span = lexer_.span_from(url_start);
  TOVIN_TRY(whitespace());

  // Stays unset only for "as *"; the other paths store a name or return an error.
  std::optional<std::string_view> namespace_;
  if (TOVIN_TRY(scan_identifier("as"))) {
    TOVIN_TRY(whitespace());
    // "as *" puts the members in the global namespace.
    if (!scan_char('*')) namespace_ = store_text(TOVIN_TRY(parse_identifier()));
  } else {
    namespace_ = store_text(TOVIN_TRY(use_namespace(url, url_span, start)));
  }

  TOVIN_TRY(whitespace());
  // With guarded entries refused, a "!" after a value is left unread and fails the ")" check in
  // parse_configuration().
  std::optional<ArenaList<ConfiguredVariable>> configuration = TOVIN_TRY(parse_configuration(/*allow_guarded=*/false));
  TOVIN_TRY(expect_statement_separator());
  const SourceSpan span = lexer_.span_from(start);

  // Placement is checked last, so that a syntax error in a misplaced rule wins.
  if (!flags_.use_allowed()) {
    return SassError::from_text("@use rules must be written before any other rules.", span);
  }
  return stmt(AstUseRule{store_text(url), namespace_, configuration.value_or(ArenaList<ConfiguredVariable>()), span});
}

// Derives the namespace for a rule without "as". For "lib/_theme.v2.scss" the last component is
// "_theme.v2.scss"; one leading underscore and everything from the first dot go, leaving "theme".
Result<std::string> StylesheetParser::use_namespace(std::string_view url, SourceSpan url_span, uint32_t start) {
  // Built-in modules keep their whole URL; the evaluator removes the "sass:" prefix.
  if (url.starts_with("sass:")) return std::string(url);

  std::string_view basename = final_path_component(url);
  const size_t begin = basename.starts_with('_') ? 1 : 0;
  // find() gives npos when there is no dot, and min() turns that into the full length. `end`
  // cannot fall below `begin`, because a skipped first character is an underscore, not a dot.
  const size_t end = std::min(basename.find('.'), basename.size());
  const std::string_view candidate = basename.substr(begin, end - begin);

  bool valid = false;
  if (!candidate.empty()) {
    // The candidate must be exactly one identifier, read on its own.
    Result<Lexer> sub_lexer = Lexer::new_from_string(candidate, url_span);
    if (sub_lexer.ok()) {
      ParserBase sub(std::move(sub_lexer).take_value(), syntax());
      // at_end() rejects a candidate such as "theme+dark", where an identifier is read but text
      // remains. The sub-parser's own error is dropped in favour of the message below, and this
      // parser's cursor does not move.
      valid = sub.parse_identifier().ok() && sub.lexer().at_end();
    }
  }
  if (valid) return std::string(candidate);

  std::string message = "The default namespace \"";
  message += candidate;
  message +=
      "\" is not a valid Sass identifier.\n\n"
      "Recommendation: add an \"as\" clause to define an explicit namespace.";
  return SassError::from_message(std::move(message), lexer_.span_from(start));
}

Result<AstStmt> StylesheetParser::parse_forward_rule(uint32_t start) {
  std::string url = TOVIN_TRY(parse_plain_string());
  TOVIN_TRY(whitespace());

  std::optional<std::string_view> prefix;
  if (TOVIN_TRY(scan_identifier("as"))) {
    TOVIN_TRY(whitespace());
    prefix = store_text(TOVIN_TRY(parse_identifier(/*normalize=*/true)));
    // No whitespace is skipped between prefix and "*", so "btn-*" is read and "btn- *" is an
    // error.
    TOVIN_TRY(expect_char('*'));
    TOVIN_TRY(whitespace());
  }

  // Unset means the clause was not written. "show $gap" sets both shown lists, the one for mixins
  // and functions being empty, so the two cases stay distinct.
  std::optional<IdentifierSet> shown_mixins_and_functions, shown_variables;
  std::optional<IdentifierSet> hidden_mixins_and_functions, hidden_variables;
  if (TOVIN_TRY(scan_identifier("show"))) {
    MemberList members = TOVIN_TRY(parse_member_list());
    shown_mixins_and_functions = members.mixins_and_functions;
    shown_variables = members.variables;
  } else if (TOVIN_TRY(scan_identifier("hide"))) {
    MemberList members = TOVIN_TRY(parse_member_list());
    hidden_mixins_and_functions = members.mixins_and_functions;
    hidden_variables = members.variables;
  }

  std::optional<ArenaList<ConfiguredVariable>> configuration = TOVIN_TRY(parse_configuration(/*allow_guarded=*/true));
  TOVIN_TRY(expect_statement_separator());
  const SourceSpan span = lexer_.span_from(start);

  if (!flags_.use_allowed()) {
    return SassError::from_text("@forward rules must be written before any other rules.", span);
  }
  return stmt(AstForwardRule{store_text(url), shown_mixins_and_functions, shown_variables, hidden_mixins_and_functions,
                             hidden_variables, prefix, configuration.value_or(ArenaList<ConfiguredVariable>()), span});
}

// Expects the whitespace before "with" to be skipped already. Gives nullopt when the word is
// absent; a list that is returned holds at least one entry.
Result<std::optional<ArenaList<ConfiguredVariable>>> StylesheetParser::parse_configuration(bool allow_guarded) {
  if (!TOVIN_TRY(scan_identifier("with"))) return std::optional<ArenaList<ConfiguredVariable>>();
  TOVIN_TRY(whitespace());
  TOVIN_TRY(expect_char('('));

  ScratchList<ConfiguredVariable> configuration(scratch_.configuration);
  SeenNames seen;
  while (true) {
    TOVIN_TRY(whitespace());
    const uint32_t name_start = lexer_.cursor();
    Identifier name = TOVIN_TRY(parse_variable_name());
    const SourceSpan name_span = lexer_.span_from(name_start);
    TOVIN_TRY(whitespace());
    TOVIN_TRY(expect_char(':'));
    TOVIN_TRY(whitespace());
    // Stops at a comma because commas separate the entries: in "$a: 1, $b: 2" the value of $a is
    // 1.
    Located<AstExpr> expr = TOVIN_TRY(parse_expression_until_comma());

    bool is_guarded = false;
    if (allow_guarded && lexer_.next_is('!')) {
      const uint32_t flag_start = lexer_.cursor();
      lexer_.next();
      // Read straight after the "!", with no whitespace allowed between them.
      const std::string flag = TOVIN_TRY(parse_identifier());
      if (flag != "default") return SassError::from_text("Invalid flag name.", lexer_.span_from(flag_start));
      TOVIN_TRY(whitespace());
      is_guarded = true;
    }

    // Checked after the value and flag, so a syntax error in the repeated entry is reported first
    // and the span covers the whole entry.
    if (!seen.insert(name)) {
      return SassError::from_text("The same variable may only be configured once.", lexer_.span_from(name_start));
    }
    configuration.push_back(ConfiguredVariable{Located<Identifier>{name, name_span}, expr, is_guarded});

    if (!scan_char(',')) break;
    TOVIN_TRY(whitespace());
    // A comma may close the list.
    if (!looking_at_expression()) break;
  }
  TOVIN_TRY(expect_char(')'));
  return std::optional<ArenaList<ConfiguredVariable>>(configuration.finish(arena()));
}

Result<StylesheetParser::MemberList> StylesheetParser::parse_member_list() {
  // Each name counts once, where it first occurs.
  ScratchList<Identifier> variables(scratch_.variable_names);
  ScratchList<Identifier> mixins_and_functions(scratch_.names);
  SeenNames seen_variables;
  SeenNames seen_mixins_and_functions;
  // Runs at least once, so "show" or "hide" needs a name, and a trailing comma is an error, unlike
  // in a configuration. The whitespace around each name is consumed here, which leaves the cursor
  // ready for "with".
  do {
    TOVIN_TRY(whitespace());
    // The "$" picks the list. As each list has its own seen set, "show a, $a" keeps both names,
    // while a repeat within one list is dropped without an error.
    if (lexer_.next_is('$')) {
      Identifier name = TOVIN_TRY(parse_variable_name());
      if (seen_variables.insert(name)) variables.push_back(name);
    } else {
      Identifier name = Identifier::from_string(TOVIN_TRY(parse_identifier(/*normalize=*/true)));
      if (seen_mixins_and_functions.insert(name)) mixins_and_functions.push_back(name);
    }
    TOVIN_TRY(whitespace());
  } while (scan_char(','));
  return MemberList{mixins_and_functions.finish(arena()), variables.finish(arena())};
}

}  // namespace tovin
