/*
 * Turns the evaluated text of a prelude into media queries, an at-root query or keyframe
 * selectors. The three functions at the end each make a lexer and a QueryParser for one text and
 * run one grammar, which moves the shared lexer cursor forward. A media query list goes down from
 * list to query to parenthesised condition, and each level stops at the first thing it can't use
 * and leaves it to its caller. Errors pass straight up through TOVIN_TRY, so a failed parse gives
 * no partial result.
 */
#include "parse/query_parser.h"

#include "parse/names.h"
#include "utils/chars.h"

namespace tovin {

namespace {

void ascii_lowercase(std::string& text) {
  for (char& c : text) c = static_cast<char>(ascii_to_lower(static_cast<unsigned char>(c)));
}

}  // namespace

Status QueryParser::expect_whitespace() {
  if (!is_whitespace(lexer_.peek()) && !TOVIN_TRY(scan_comment())) return error_here("Expected whitespace.");
  return whitespace();
}

Result<std::vector<MediaQuery>> QueryParser::parse_media_query_list() {
  std::vector<MediaQuery> queries;
  while (true) {
    TOVIN_TRY(whitespace());
    queries.push_back(TOVIN_TRY(parse_media_query()));
    TOVIN_TRY(whitespace());
    // A comma always asks for another query, so the loop can't end right after one. Without a
    // comma the text must be used up, which is where leftovers of a query are reported.
    if (scan_char(',')) continue;
    if (!lexer_.at_end()) return error_here("expected no more input.");
    return queries;
  }
}

Result<MediaQuery> QueryParser::parse_media_query() {
  MediaQuery query;
  // Conditions are gathered in a plain vector, since their number isn't known ahead, and are
  // handed to the query once it has parsed whole.
  std::vector<std::string> conditions;
  TOVIN_TRY(parse_media_query_into(query, conditions));
  query.conditions = MediaConditions::moved_from(conditions);
  return query;
}

// Decides by the first token. A "(" starts a query of conditions alone; otherwise one or two words
// are read before their roles are known: "screen and (color)" gives the type "screen", while "only
// screen and (color)" gives the modifier "only" and the type "screen".
Status QueryParser::parse_media_query_into(MediaQuery& query, std::vector<std::string>& conditions) {
  if (lexer_.next_is('(')) {
    conditions.push_back(TOVIN_TRY(parse_condition_in_parens()));
    TOVIN_TRY(whitespace());
    if (TOVIN_TRY(scan_identifier("and"))) {
      TOVIN_TRY(expect_whitespace());
      TOVIN_TRY(parse_condition_sequence("and", conditions));
    } else if (TOVIN_TRY(scan_identifier("or"))) {
      // One query joins its conditions with a single word. In "(a) and (b) or (c)" the sequence
      // stops before "or", and the list parser then refuses the rest.
      TOVIN_TRY(expect_whitespace());
      TOVIN_TRY(parse_condition_sequence("or", conditions));
      query.conjunction = false;
    }
    return ok_status();
  }

  std::string first = TOVIN_TRY(parse_identifier());
  if (equals_ignoring_ascii_case(first, "not")) {
    TOVIN_TRY(expect_whitespace());
    if (!looking_at_identifier()) {
      // "not (color)" negates a condition; "not screen" is a modifier and a type.
      conditions.push_back("(not " + TOVIN_TRY(parse_condition_in_parens()) + ")");
      return ok_status();
    }
  }

  // With no second word the first one is the media type, as in "screen, print", where the comma is
  // left for the list parser.
  TOVIN_TRY(whitespace());
  if (!looking_at_identifier()) {
    query.media_type = std::move(first);
    return ok_status();
  }

  std::string second = TOVIN_TRY(parse_identifier());
  // "and" as the second word shows that the first was the type, not a modifier.
  if (equals_ignoring_ascii_case(second, "and")) {
    TOVIN_TRY(expect_whitespace());
    query.media_type = std::move(first);
  } else {
    TOVIN_TRY(whitespace());
    query.modifier = std::move(first);
    query.media_type = std::move(second);
    if (!TOVIN_TRY(scan_identifier("and"))) return ok_status();
    TOVIN_TRY(expect_whitespace());
  }

  // A negated condition ends the query: after "screen and not (color)" a further "and (hover)" is
  // left over and refused by the list parser.
  if (TOVIN_TRY(scan_identifier("not"))) {
    TOVIN_TRY(expect_whitespace());
    conditions.push_back("(not " + TOVIN_TRY(parse_condition_in_parens()) + ")");
  } else {
    TOVIN_TRY(parse_condition_sequence("and", conditions));
  }
  return ok_status();
}

Status QueryParser::parse_condition_sequence(std::string_view word, std::vector<std::string>& out) {
  while (true) {
    out.push_back(TOVIN_TRY(parse_condition_in_parens()));
    TOVIN_TRY(whitespace());
    // `word` must be followed by another condition, so a sequence can't end on it.
    if (!TOVIN_TRY(scan_identifier(word))) return ok_status();
    TOVIN_TRY(expect_whitespace());
  }
}

Result<std::string> QueryParser::parse_condition_in_parens() {
  TOVIN_TRY(expect_char('('));
  std::string text;
  TOVIN_TRY(plain_declaration_value(text, /*comments_in_urls=*/true));
  // Refuses "()", which would otherwise become a condition with no content.
  if (text.empty()) return error_here("Expected token.");
  TOVIN_TRY(expect_char(')'));
  std::string result;
  result.reserve(text.size() + 2);
  result += '(';
  result += text;
  result += ')';
  return result;
}

Result<AtRootQuery> QueryParser::parse_at_root_query() {
  AtRootQuery query;
  TOVIN_TRY(expect_char('('));
  TOVIN_TRY(whitespace());
  if (TOVIN_TRY(scan_identifier("with"))) {
    query.include = true;
  } else {
    TOVIN_TRY(expect_identifier("without"));
  }
  TOVIN_TRY(whitespace());
  TOVIN_TRY(expect_char(':'));
  TOVIN_TRY(whitespace());
  do {
    std::string name = TOVIN_TRY(parse_identifier());
    // Lower case makes the look-ups of "all" and "rule" below independent of how the names were
    // written.
    ascii_lowercase(name);
    query.names.insert(std::move(name));
    TOVIN_TRY(whitespace());
  } while (looking_at_identifier());
  TOVIN_TRY(expect_char(')'));
  // Derived from the finished set, so both flags agree with `names`.
  query.all = query.names.contains("all");
  query.rule = query.names.contains("rule");
  return query;
}

Result<std::vector<std::string>> QueryParser::parse_keyframe_selectors() {
  std::vector<std::string> selectors;
  // The body runs once before the first comma test, so an empty text is an error and so is a comma
  // with nothing after it.
  do {
    TOVIN_TRY(whitespace());
    if (looking_at_identifier()) {
      if (TOVIN_TRY(scan_identifier("to"))) {
        selectors.emplace_back("to");
      } else if (TOVIN_TRY(scan_identifier("from"))) {
        selectors.emplace_back("from");
      } else {
        return error_here("Expected \"to\" or \"from\".");
      }
    } else {
      selectors.push_back(TOVIN_TRY(parse_keyframe_selector()));
    }
    TOVIN_TRY(whitespace());
  } while (scan_char(','));
  return selectors;
}

// A percentage: [+] digits [. digits] [(e|E) [+|-] digits] "%"; gives the number as written.
Result<std::string> QueryParser::parse_keyframe_selector() {
  uint32_t start = lexer_.cursor();
  scan_char('+');
  uint32_t c = lexer_.peek();
  if (!is_ascii_digit(c) && c != '.') return error_here("Expected number.");
  while (is_ascii_digit(lexer_.peek())) lexer_.next();
  if (scan_char('.')) {
    while (is_ascii_digit(lexer_.peek())) lexer_.next();
  }
  if (lexer_.peek() == 'e' || lexer_.peek() == 'E') {
    lexer_.next();
    if (lexer_.peek() == '+' || lexer_.peek() == '-') lexer_.next();
    // Once the "e" is taken there is no way back to a plain number, so "10em" fails here instead
    // of at the "%".
    if (!is_ascii_digit(lexer_.peek())) return error_here("Expected digit.");
    while (is_ascii_digit(lexer_.peek())) lexer_.next();
  }
  // Taken before the "%" is read, so "+12.5%" gives "+12.5".
  std::string number = lexer_.raw_text(start);
  TOVIN_TRY(expect_char('%'));
  return number;
}

Result<std::vector<MediaQuery>> parse_media_query_list_text(std::string_view text, SourceSpan span) {
  QueryParser parser(TOVIN_TRY(Lexer::new_from_string(text, span)));
  return parser.parse_media_query_list();
}

Result<AtRootQuery> parse_at_root_query_text(std::string_view text, SourceSpan span) {
  QueryParser parser(TOVIN_TRY(Lexer::new_from_string(text, span)));
  return parser.parse_at_root_query();
}

Result<std::vector<std::string>> parse_keyframe_selectors_text(std::string_view text, SourceSpan span) {
  QueryParser parser(TOVIN_TRY(Lexer::new_from_string(text, span)));
  return parser.parse_keyframe_selectors();
}

}  // namespace tovin
