#pragma once
// A media query after evaluation, with the equality and hash of query lists.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "utils/prefix_shared_array.h"

namespace tovin {

// The conditions of a media query. Nested @media rules extend the outer query's, which a chain
// of nested rules then shares (see PrefixSharedArray).
using MediaConditions = PrefixSharedArray<std::string>;

// One media query after evaluation. Texts are kept as written (letter case included), so
// `screen` and `SCREEN` are different queries. A negated condition is stored as the single
// condition "(not " + condition + ")".
struct MediaQuery {
  // The word before the media type (`only`, `not`); present only with a media type.
  std::optional<std::string> modifier;
  std::optional<std::string> media_type;
  // Each condition with its parentheses, in source order.
  MediaConditions conditions;
  // Conditions joined by `and` (also for zero or one condition); false when joined by `or`.
  bool conjunction = true;

  // Field by field.
  bool equals(const MediaQuery& other) const;
  friend bool operator==(const MediaQuery& a, const MediaQuery& b) { return a.equals(b); }

  // Covers modifier, media type, conditions (the count, then the texts of the first and the
  // last few, so that a long nested query costs no more than a short one) and conjunction, so
  // equal queries hash alike. A set may pass its own seed to key its layout.
  size_t hash(uint64_t seed = 0) const;

  // Appends the CSS form, as in "only screen and (color)" or "not (color)".
  void write(std::string& out) const;
  std::string to_string() const {
    std::string out;
    write(out);
    return out;
  }
};

struct MediaQueryHash {
  uint64_t seed = 0;
  size_t operator()(const MediaQuery& query) const noexcept { return query.hash(seed); }
};

// Lists of queries are media contexts; they compare element by element (std::vector's ==)
// and hash with this.
size_t hash_media_query_list(const std::vector<MediaQuery>& queries, uint64_t seed = 0);

struct MediaQueryListHash {
  uint64_t seed = 0;
  size_t operator()(const std::vector<MediaQuery>& queries) const noexcept {
    return hash_media_query_list(queries, seed);
  }
};

}  // namespace tovin
