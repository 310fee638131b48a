/*
 * Checks two small value types of the syntax tree: media queries, with their printed form,
 * equality and hashes, and at-root queries, with the rules they exclude. Media queries come from
 * one builder and are compared with expected text or with near copies of themselves. Equal queries
 * must hash alike, but long unequal ones may share a hash, so the sets used here rely on full
 * equality as well. The long query test repeats its checks for each shortcut setting that applies.
 */
#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

#include "ast/at_root_query.h"
#include "ast/media_query.h"
#include "support/scoped_shortcuts.h"

namespace tovin::media_query_test {
namespace {

using testing_shortcuts::ScopedShortcuts;

// Conditions are joined with "and" unless the last argument is false, which joins them with "or".
MediaQuery query(std::optional<std::string> modifier, std::optional<std::string> type,
                 std::vector<std::string> conditions, bool conjunction = true) {
  return MediaQuery{std::move(modifier), std::move(type), std::move(conditions), conjunction};
}

TEST(MediaQuery, PrintedForm) {
  struct Case {
    MediaQuery q;
    std::string text;
  };
  // A type, if present, is joined to the conditions with "and". A last condition such as "(not
  // (color))" drops its outer parentheses when it is the only one, giving "not (color)" alone or
  // "screen and not (color)" after a type.
  std::vector<Case> cases = {
      {query(std::nullopt, "screen", {}), "screen"},
      {query("only", "screen", {}), "only screen"},
      {query("not", "screen", {}), "not screen"},
      {query(std::nullopt, "screen", {"(min-width: 1px)", "(max-width: 2px)"}),
       "screen and (min-width: 1px) and (max-width: 2px)"},
      {query("only", "screen", {"(color)"}), "only screen and (color)"},
      {query(std::nullopt, std::nullopt, {"(a)", "(b)"}, false), "(a) or (b)"},
      {query(std::nullopt, std::nullopt, {"(not (color))"}), "not (color)"},
      {query(std::nullopt, "screen", {"(not (color))"}), "screen and not (color)"},
      // Only a lone negated condition takes the "not" form.
      {query(std::nullopt, std::nullopt, {"(not (a))", "(b)"}), "(not (a)) and (b)"},
      {query(std::nullopt, std::nullopt, {}), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Starts with text in place, so a write that replaced the string instead of adding to it would
    // fail.
    std::string out = "@media ";
    c.q.write(out);  // appends
    EXPECT_EQ(out, "@media " + c.text);
  }
}

TEST(MediaQuery, EqualityAndHash) {
  MediaQuery a = query(std::nullopt, "screen", {"(color)"});
  MediaQuery same = query(std::nullopt, "screen", {"(color)"});
  EXPECT_EQ(a, same);
  EXPECT_EQ(a.hash(), same.hash());

  // Each field counts; text compares with its letter case; absent differs from empty.
  std::vector<MediaQuery> others = {
      query(std::nullopt, "SCREEN", {"(color)"}),
      query("only", "screen", {"(color)"}),
      query(std::nullopt, std::nullopt, {"(color)"}),
      query(std::nullopt, "", {"(color)"}),
      query(std::nullopt, "screen", {"(color)", "(grid)"}),
      query(std::nullopt, "screen", {}),
      query(std::nullopt, "screen", {"(color)"}, false),
      // The same text split between fields is a different record.
      query("screen", std::nullopt, {"(color)"}),
  };
  // Seeded with the hash of the base query, so eight distinct variants must bring the set to nine.
  // A collision between any two would leave it smaller.
  std::unordered_set<size_t> hashes = {a.hash()};
  for (const MediaQuery& o : others) {
    SCOPED_TRACE(o.to_string());
    EXPECT_NE(a, o);
    hashes.insert(o.hash());
  }
  EXPECT_EQ(hashes.size(), others.size() + 1);

  // Usable as keys, and lists of them too.
  std::unordered_set<MediaQuery, MediaQueryHash> set = {a, same, others[0]};
  // The first two entries are equal, so three insertions leave two keys.
  EXPECT_EQ(set.size(), 2u);
  std::vector<MediaQuery> l1 = {a, others[0]}, l2 = {a, others[0]}, l3 = {others[0], a};
  EXPECT_EQ(l1, l2);
  EXPECT_EQ(hash_media_query_list(l1), hash_media_query_list(l2));
  // Both lists hold the same queries in swapped order, so order counts for equality and for the
  // hash.
  EXPECT_NE(l1, l3);
  EXPECT_NE(hash_media_query_list(l1), hash_media_query_list(l3));
  std::unordered_set<std::vector<MediaQuery>, MediaQueryListHash> contexts = {l1, l2, l3, {}};
  // l1 and l2 collapse into one key; l3 and the empty list are the other two.
  EXPECT_EQ(contexts.size(), 3u);
}

// Long queries, such as nested rules merge, hash by their first and last conditions and still
// compare in full; a query and its copies share their conditions, and compare alike whether the
// switch lets them skip reading those or not.
TEST(MediaQuery, LongQueriesCompareInFullWhateverTheirHash) {
  std::vector<std::string> conditions;
  for (int i = 0; i < 20; ++i) conditions.push_back("(min-width: " + std::to_string(i) + "px)");
  const MediaQuery a = query(std::nullopt, "screen", conditions);
  const MediaQuery same = query(std::nullopt, "screen", conditions);
  // Index 10 of 20 lies away from both ends, so this query keeps the hash of the first one while
  // its text differs.
  conditions[10] = "(color)";
  const MediaQuery middle_differs = query(std::nullopt, "screen", conditions);
  const MediaQuery copy = a;
  const std::string more = "(max-width: 9px)";
  MediaQuery extended = a;
  // The result is assigned to the copy only; the query it was extended from must stay as it was,
  // as the last checks confirm.
  extended.conditions = a.conditions.extended({&more, 1});
  MediaQuery extended_apart = same;
  extended_apart.conditions = same.conditions.extended({&more, 1});

  for (bool on : {true, false}) {
    if (!ScopedShortcuts::applies(on)) continue;
    SCOPED_TRACE(on ? "shortcuts on" : "shortcuts off");
    // Lives until the end of the loop body, so the checks below it run under this setting.
    ScopedShortcuts shortcuts(on);
    EXPECT_EQ(a, same);
    EXPECT_EQ(a, copy);
    EXPECT_EQ(a.hash(), same.hash());
    EXPECT_NE(a, middle_differs);
    EXPECT_EQ(a.hash(), middle_differs.hash());
    EXPECT_EQ(extended, extended_apart);
    EXPECT_NE(extended, a);
    // Made from a copy, so its conditions match and only the type differs; matching conditions
    // alone must not make two queries equal.
    MediaQuery other_type = copy;
    other_type.media_type = "print";
    EXPECT_NE(a, other_type);
    std::unordered_set<MediaQuery, MediaQueryHash> set = {a, same, copy, middle_differs, extended, extended_apart};
    // Six insertions leave three keys: the first three are equal, the one with a changed middle
    // stays apart despite its equal hash, and the two extended ones are equal.
    EXPECT_EQ(set.size(), 3u);
  }
  EXPECT_EQ(a.to_string(), same.to_string());
  EXPECT_EQ(extended.to_string(), a.to_string() + " and " + more);
}

TEST(AtRootQuery, Exclusions) {
  AtRootQuery def = AtRootQuery::default_query();
  EXPECT_TRUE(def.excludes_style_rules());
  EXPECT_FALSE(def.excludes_name("media"));
  EXPECT_FALSE(def.excludes_name("supports"));

  // Include is left at its default, under which the listed names are excluded and everything else
  // is kept.
  AtRootQuery without_media;
  without_media.names = {"media"};
  EXPECT_TRUE(without_media.excludes_name("media"));
  EXPECT_FALSE(without_media.excludes_name("supports"));
  EXPECT_FALSE(without_media.excludes_style_rules());

  // Turning include on inverts the result: "media" is kept, and whatever is not listed goes, style
  // rules among them.
  AtRootQuery with_media = without_media;
  with_media.include = true;
  EXPECT_FALSE(with_media.excludes_name("media"));
  EXPECT_TRUE(with_media.excludes_name("supports"));
  EXPECT_TRUE(with_media.excludes_style_rules());

  AtRootQuery with_all;
  // The name and its flag are both set by hand here, since filling in the names directly leaves
  // the flag to the caller.
  with_all.names = {"all"};
  with_all.include = true;
  with_all.all = true;
  EXPECT_FALSE(with_all.excludes_name("media"));
  EXPECT_FALSE(with_all.excludes_name("keyframes"));
  EXPECT_FALSE(with_all.excludes_style_rules());

  AtRootQuery without_all = with_all;
  without_all.include = false;
  EXPECT_TRUE(without_all.excludes_name("media"));
  EXPECT_TRUE(without_all.excludes_name("x-unknown"));
  EXPECT_TRUE(without_all.excludes_style_rules());

  // Style rules follow the rule flag, while "media", being unlisted, is still excluded.
  AtRootQuery with_rule;
  with_rule.names = {"rule"};
  with_rule.include = true;
  with_rule.rule = true;
  EXPECT_FALSE(with_rule.excludes_style_rules());
  EXPECT_TRUE(with_rule.excludes_name("media"));
}

}  // namespace
}  // namespace tovin::media_query_test
