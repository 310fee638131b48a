// Merging a nested media query into the queries in force, so that nested @media rules become
// one rule whose queries hold both.
#include "evaluate/media_query_merge.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace tovin {
namespace {

// Lengths must match too, since std::equal is given both ends. Only ASCII letters are folded.
bool media_merge_equal_ignoring_case(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(x) == lower(y);
  });
}

// Two absent words are the same; an absent one differs from any present one, so a missing type is
// not the same word as `all`.
bool media_merge_same_word(const std::optional<std::string>& a, const std::optional<std::string>& b) {
  if (!a || !b) return !a && !b;
  return media_merge_equal_ignoring_case(*a, *b);
}

bool media_merge_is_not(const MediaQuery& q) {
  return q.modifier && media_merge_equal_ignoring_case(*q.modifier, "not");
}

// A query without a type applies to every type, so `(color)` counts here just as `all and (color)`
// does.
bool media_merge_matches_all_types(const MediaQuery& q) {
  return !q.media_type || media_merge_equal_ignoring_case(*q.media_type, "all");
}

// Conditions are compared as exact strings, and an empty `needles` is contained in anything.
bool media_merge_contains_all(const MediaConditions& haystack, const MediaConditions& needles) {
  return std::all_of(needles.begin(), needles.end(), [&](const std::string& n) {
    return std::find(haystack.begin(), haystack.end(), n) != haystack.end();
  });
}

// A's conditions extended by B's: nested rules share the outer conditions (see MediaConditions).
MediaConditions media_merge_concat(const MediaConditions& a, const MediaConditions& b) { return a.extended(b); }

// The merged query keeps A's spelling of a word whenever the chosen word is A's, ignoring case.
std::optional<std::string> media_merge_spelling(const std::optional<std::string>& chosen,
                                                const std::optional<std::string>& a_word) {
  if (chosen && a_word && media_merge_equal_ignoring_case(*chosen, *a_word)) return a_word;
  return chosen;
}

// Callers reach this only after both queries proved to be conjunctions, so the result is marked as
// one.
MediaQueryMerge media_merge_result(std::optional<std::string> modifier, std::optional<std::string> type,
                                   MediaConditions conditions, const MediaQuery& a) {
  MediaQueryMerge out;
  out.kind = MediaQueryMerge::Kind::Merged;
  out.query.modifier = media_merge_spelling(modifier, a.modifier);
  out.query.media_type = media_merge_spelling(type, a.media_type);
  out.query.conditions = std::move(conditions);
  out.query.conjunction = true;
  return out;
}

MediaQueryMerge media_merge_of_kind(MediaQueryMerge::Kind kind) {
  MediaQueryMerge out;
  out.kind = kind;
  return out;
}

}  // namespace

// Takes the cases in order, each relying on those before it: non-conjunctions, two queries without
// types, one negated, both negated, and last two positive queries. Swapping the arguments can
// change the spelling and the order of conditions, since those of `a` come first.
MediaQueryMerge merge_media_queries(const MediaQuery& a, const MediaQuery& b) {
  using Kind = MediaQueryMerge::Kind;
  // Conditions that are not all joined by "and" cannot be put in one flat list with another
  // query's.
  if (!a.conjunction || !b.conjunction) return media_merge_of_kind(Kind::Unrepresentable);
  if (!a.media_type && !b.media_type) {
    return media_merge_result(std::nullopt, std::nullopt, media_merge_concat(a.conditions, b.conditions), a);
  }

  const bool a_not = media_merge_is_not(a);
  const bool b_not = media_merge_is_not(b);
  if (a_not != b_not) {
    const MediaQuery& negated = a_not ? a : b;
    const MediaQuery& positive = a_not ? b : a;
    if (media_merge_same_word(a.media_type, b.media_type)) {
      // If the positive query demands everything the negated one excludes, nothing is left: `not
      // screen and (color)` with `screen and (color) and (grid)` is empty. With `screen and
      // (grid)`, screens lacking color remain, which a single query here cannot say.
      return media_merge_of_kind(media_merge_contains_all(positive.conditions, negated.conditions)
                                     ? Kind::Empty
                                     : Kind::Unrepresentable);
    }
    // One side covers every type and the other excludes part of them, as in `not print` with `all
    // and (color)`; no single type names the rest.
    if (media_merge_matches_all_types(a) || media_merge_matches_all_types(b)) {
      return media_merge_of_kind(Kind::Unrepresentable);
    }
    // The types differ, so the positive query already lies outside the negated one and stands
    // alone: `not screen` with `print and (color)` gives `print and (color)`.
    return media_merge_result(positive.modifier, positive.media_type, positive.conditions, a);
  }

  if (a_not) {
    // `not screen` with `not print` would need two negated types in one query.
    if (!media_merge_same_word(a.media_type, b.media_type)) return media_merge_of_kind(Kind::Unrepresentable);
    const bool b_longer = b.conditions.size() >= a.conditions.size();
    const MediaConditions& longer = b_longer ? b.conditions : a.conditions;
    const MediaConditions& shorter = b_longer ? a.conditions : b.conditions;
    if (!media_merge_contains_all(longer, shorter)) return media_merge_of_kind(Kind::Unrepresentable);
    return media_merge_result(a.modifier, a.media_type, longer, a);
  }

  if (media_merge_matches_all_types(a)) {
    std::optional<std::string> type = b.media_type;
    // `all` is written only if both queries wrote it: `(color)` with `all and (grid)` gives
    // `(color) and (grid)`. When `a` has the type and `b` has none, `type` is already empty.
    if (media_merge_matches_all_types(b) && !a.media_type) type = std::nullopt;
    return media_merge_result(b.modifier, std::move(type), media_merge_concat(a.conditions, b.conditions), a);
  }
  if (media_merge_matches_all_types(b)) {
    return media_merge_result(a.modifier, a.media_type, media_merge_concat(a.conditions, b.conditions), a);
  }
  // Both types are specific and positive by now, and no device is `screen` and `print` at once.
  if (!media_merge_same_word(a.media_type, b.media_type)) return media_merge_of_kind(Kind::Empty);
  // A modifier on either side is kept: `screen` with `only screen` gives `only screen`.
  return media_merge_result(a.modifier ? a.modifier : b.modifier, a.media_type,
                            media_merge_concat(a.conditions, b.conditions), a);
}

// An empty list and none mean different things to Visitor::visit_media: it drops the rule for the
// first and keeps it nested, unmerged, for the second. For example, `screen, print` with `screen
// and (color)` gives just `screen and (color)`, as the print pair is empty.
std::optional<std::vector<MediaQuery>> merge_media_query_lists(const std::vector<MediaQuery>& context,
                                                               const std::vector<MediaQuery>& queries) {
  std::vector<MediaQuery> merged;
  for (const MediaQuery& a : context) {
    for (const MediaQuery& b : queries) {
      MediaQueryMerge result = merge_media_queries(a, b);
      switch (result.kind) {
        case MediaQueryMerge::Kind::Merged:
          merged.push_back(std::move(result.query));
          break;
        case MediaQueryMerge::Kind::Empty:
          break;
        case MediaQueryMerge::Kind::Unrepresentable:
          // One such pair gives up the whole merge, because leaving it out would lose devices that
          // the nested rule should match.
          return std::nullopt;
      }
    }
  }
  return merged;
}

}  // namespace tovin
