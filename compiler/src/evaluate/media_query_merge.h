#pragma once
// The merge of the media queries of nested @media rules.
#include <optional>
#include <vector>

#include "ast/media_query.h"

namespace tovin {

// The intersection of two media queries, when CSS can write it.
struct MediaQueryMerge {
  enum class Kind { Merged, Empty, Unrepresentable };

  Kind kind = Kind::Unrepresentable;
  // Set for Kind::Merged.
  MediaQuery query;
};

// Merges the enclosing context's query `a` with the nested query `b`.
MediaQueryMerge merge_media_queries(const MediaQuery& a, const MediaQuery& b);

// Every query of `context` merged with every query of `queries`, in that order; empty
// intersections are left out. None when some pair cannot be written: the nested rule then
// stays unmerged inside the enclosing one.
std::optional<std::vector<MediaQuery>> merge_media_query_lists(const std::vector<MediaQuery>& context,
                                                               const std::vector<MediaQuery>& queries);

}  // namespace tovin
