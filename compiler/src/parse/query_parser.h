#pragma once
// The parser of evaluated @media, @at-root and @keyframes preludes.
#include <string>
#include <string_view>
#include <vector>

#include "ast/at_root_query.h"
#include "ast/media_query.h"
#include "error/result.h"
#include "source/source_span.h"
#include "lexer/lexer.h"
#include "parse/base.h"

namespace tovin {

// Reads text that exists only after evaluation: the query of `@media` and `@at-root` and the
// selectors of a style rule inside `@keyframes`. The lexer is made over the evaluated text and
// the span of the prelude as written, so errors point into the source. SCSS whitespace and
// comments; no interpolation, no expressions, no context flags.
//
// Nothing here recurses: nested brackets in a condition are tracked on an explicit stack, so
// hostile nesting costs memory linear in the text and never stack depth.
class QueryParser : public ParserBase {
 public:
  explicit QueryParser(Lexer lexer) : ParserBase(std::move(lexer), InputSyntax::Scss) {}

  // A comma-separated list of media queries running to the end of the text; anything left
  // over is "expected no more input.".
  Result<std::vector<MediaQuery>> parse_media_query_list();
  Result<MediaQuery> parse_media_query();

  // "(with: names...)" or "(without: names...)"; text after the ")" is not examined.
  Result<AtRootQuery> parse_at_root_query();

  // "from", "to" or percentages (the number text as written, without "%"), separated by
  // commas; text after the last selector is not examined.
  Result<std::vector<std::string>> parse_keyframe_selectors();

  // At least one whitespace character or comment, then all of them; else "Expected
  // whitespace.".
  Status expect_whitespace();
  // One parenthesised media condition as text, parentheses included, with runs of spaces
  // collapsed and url() bodies trimmed.
  Result<std::string> parse_condition_in_parens();
  // Conditions in parentheses joined by `word` ("and" or "or"), appended to out.
  Status parse_condition_sequence(std::string_view word, std::vector<std::string>& out);

 private:
  // parse_media_query() into `query`, its conditions gathered in `conditions`.
  Status parse_media_query_into(MediaQuery& query, std::vector<std::string>& conditions);
  Result<std::string> parse_keyframe_selector();
};

// The evaluator's entry points: each builds the lexer over text at span and runs one grammar.
Result<std::vector<MediaQuery>> parse_media_query_list_text(std::string_view text, SourceSpan span);
Result<AtRootQuery> parse_at_root_query_text(std::string_view text, SourceSpan span);
Result<std::vector<std::string>> parse_keyframe_selectors_text(std::string_view text, SourceSpan span);

}  // namespace tovin
