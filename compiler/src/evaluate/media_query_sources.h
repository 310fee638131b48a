#pragma once
// MediaQuerySources: the queries merged to form the media context in force.
#include <unordered_set>
#include <vector>

#include "ast/media_query.h"
#include "utils/rc.h"

namespace tovin {

// The queries that were merged to form the media context in force. Each nested merge adds a
// link holding only its own queries and shares the earlier ones, so deep nesting costs every
// level what it adds, not everything above it. Only membership is asked, and is hashed: a wide
// context is tested query by query against it.
class MediaQuerySources final : public RcObject {
 public:
  MediaQuerySources(Rc<const MediaQuerySources> earlier, const std::vector<MediaQuery>& context,
                    std::vector<MediaQuery> parsed);

  bool contains(const MediaQuery& query) const;

 private:
  Rc<const MediaQuerySources> earlier_;
  std::unordered_set<MediaQuery, MediaQueryHash> queries_;
};

}  // namespace tovin
