/*
 * Records merged queries as a chain of hash sets: each construction adds a link holding the
 * context and the newly parsed queries, and contains searches from the newest link back to the
 * first.
 */
#include "evaluate/media_query_sources.h"

#include <utility>

namespace tovin {

MediaQuerySources::MediaQuerySources(Rc<const MediaQuerySources> earlier, const std::vector<MediaQuery>& context,
                                     std::vector<MediaQuery> parsed)
    : earlier_(std::move(earlier)) {
  // Sized for both lists, an upper bound since equal queries share one entry.
  queries_.reserve(context.size() + parsed.size());
  queries_.insert(context.begin(), context.end());
  for (MediaQuery& query : parsed) queries_.insert(std::move(query));
}

bool MediaQuerySources::contains(const MediaQuery& query) const {
  for (const MediaQuerySources* link = this; link; link = link->earlier_.get()) {
    if (link->queries_.contains(query)) return true;
  }
  return false;
}

}  // namespace tovin
