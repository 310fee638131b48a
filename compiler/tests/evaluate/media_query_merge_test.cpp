// Merging a nested media query into the enclosing one: every branch of the rules, read from
// query text and compared in printed form, so letter case and condition order show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "evaluate/media_query_merge.h"
#include "parse/query_parser.h"
#include "source/source_span.h"

namespace tovin {
namespace {

// Expects text that holds exactly one query. The size check doesn't stop the test, so a list such
// as "screen, print" is reported and the run goes on with its first query.
MediaQuery read_query(const std::string& text) {
  std::vector<MediaQuery> list = parse_media_query_list_text(text, SourceSpan()).take_value();
  EXPECT_EQ(list.size(), 1u) << text;
  return list.front();
}

// "empty", "unrepresentable" or the merged query's text.
std::string merge_text(const std::string& outer, const std::string& inner) {
  // The outer query must be the first argument: its conditions are printed first, and its letter
  // case is kept where both sides name the same type.
  MediaQueryMerge merge = merge_media_queries(read_query(outer), read_query(inner));
  switch (merge.kind) {
    case MediaQueryMerge::Kind::Empty:
      return "empty";
    case MediaQueryMerge::Kind::Unrepresentable:
      return "unrepresentable";
    case MediaQueryMerge::Kind::Merged:
      return merge.query.to_string();
  }
  // Reached only for a kind outside the three above. No row expects an empty text, so such a kind
  // fails the comparison.
  return "";
}

TEST(MediaQueryMerge, Pairs) {
  struct Case {
    const char* outer;
    const char* inner;
    const char* merged;
  };
  // Swapping a pair can change the result: "all and (x)" around "(y)" gives "(x) and (y)", the
  // reverse gives "(y) and (x)". In both the word "all" is dropped, as the other side names no
  // type.
  const Case cases[] = {
      // Conditions only, or joined by "or".
      {"(a)", "(b)", "(a) and (b)"},
      {"(a) or (b)", "screen", "unrepresentable"},
      {"screen", "(a) or (b)", "unrepresentable"},
      // One side negated.
      {"screen", "not screen", "empty"},
      {"screen and (color)", "not screen and (color)", "empty"},
      {"screen and (grid)", "not screen and (color)", "unrepresentable"},
      {"not screen", "all", "unrepresentable"},
      {"not print", "screen and (color)", "screen and (color)"},
      {"only screen", "not print", "only screen"},
      // Both negated.
      {"not screen", "not print", "unrepresentable"},
      {"not screen and (a)", "not screen and (a) and (b)", "not screen and (a) and (b)"},
      {"not screen and (a) and (b)", "not screen and (b)", "not screen and (a) and (b)"},
      {"not screen and (a)", "not screen and (b)", "unrepresentable"},
      // Neither negated.
      {"all and (x)", "(y)", "(x) and (y)"},
      {"(y)", "all and (x)", "(y) and (x)"},
      {"all", "only screen and (x)", "only screen and (x)"},
      {"screen and (a)", "all and (b)", "screen and (a) and (b)"},
      {"screen", "print", "empty"},
      {"screen", "only screen and (a)", "only screen and (a)"},
      // The outer spelling wins where the words agree.
      {"SCREEN", "screen and (a)", "SCREEN and (a)"},
      {"Only screen", "ONLY screen", "Only screen"},
      {"all", "ALL", "all"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(merge_text(c.outer, c.inner), c.merged) << c.outer << " / " << c.inner;
  }
}

TEST(MediaQueryMerge, ListsAreMergedPairwiseAndAnUnrepresentablePairAbandonsAll) {
  auto list = [](const char* text) { return parse_media_query_list_text(text, SourceSpan()).take_value(); };
  // Pairs are taken outer query first: screen with (a), screen with screen, print with (a), print
  // with screen. The last can match nothing and is left out, so four pairs give three queries.
  std::optional<std::vector<MediaQuery>> merged = merge_media_query_lists(list("screen, print"), list("(a), screen"));
  ASSERT_TRUE(merged);
  std::vector<std::string> texts;
  for (const MediaQuery& q : *merged) texts.push_back(q.to_string());
  EXPECT_EQ(texts, (std::vector<std::string>{"screen and (a)", "screen", "print and (a)"}));

  // The pair screen with (a) could be merged, but "(x) or (y)" with (a) can't, and that one pair
  // leaves no list at all.
  EXPECT_FALSE(merge_media_query_lists(list("screen, (x) or (y)"), list("(a)")));
  // Pairs that are all empty still give a list, one without queries. Callers must tell this from
  // the missing list above.
  EXPECT_TRUE(merge_media_query_lists(list("screen"), list("print"))->empty());
}

}  // namespace
}  // namespace tovin
