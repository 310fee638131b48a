#include "utils/rc.h"

#include <vector>

namespace tovin {
namespace {

// Records whose last reference went while another record was being deleted. The compiler runs
// on one thread; the queue is never freed so that releases during static destruction stay safe.
struct ReleaseQueue {
  std::vector<RcObject*> pending;
  bool draining = false;
};

ReleaseQueue& release_queue() {
  static ReleaseQueue* queue = new ReleaseQueue();
  return *queue;
}

}  // namespace

void rc_release(RcObject* p) noexcept {
  if (--p->refs_ != 0) return;
  ReleaseQueue& q = release_queue();
  if (q.draining) {
    q.pending.push_back(p);
    return;
  }
  q.draining = true;
  delete p;
  while (!q.pending.empty()) {
    RcObject* next = q.pending.back();
    q.pending.pop_back();
    delete next;
  }
  q.draining = false;
  // Keep a burst of releases from pinning memory.
  if (q.pending.capacity() > 4096) q.pending.shrink_to_fit();
}

}  // namespace tovin
