#include "ast/node_release.h"

#include <utility>
#include <vector>

namespace tovin {
namespace {

struct ReleaseQueue {
  std::vector<std::shared_ptr<const void>> nodes;
  bool draining = false;
};

// Never destroyed, so that trees held in static storage may still be released at exit. The
// compiler runs on one thread.
ReleaseQueue& release_queue() {
  static ReleaseQueue* queue = new ReleaseQueue;
  return *queue;
}

}  // namespace

void release_node(std::shared_ptr<const void> node) noexcept {
  // Another holder remains (or nothing is held): dropping the handle frees nothing.
  if (node.use_count() != 1) return;
  ReleaseQueue& queue = release_queue();
  queue.nodes.push_back(std::move(node));
  if (queue.draining) return;
  queue.draining = true;
  while (!queue.nodes.empty()) {
    std::shared_ptr<const void> last = std::move(queue.nodes.back());
    queue.nodes.pop_back();
    last.reset();  // may queue the record's own children
  }
  queue.draining = false;
  // Keep a small buffer for the next tree, not the peak of a huge one.
  if (queue.nodes.capacity() > 4096) std::vector<std::shared_ptr<const void>>().swap(queue.nodes);
}

}  // namespace tovin
