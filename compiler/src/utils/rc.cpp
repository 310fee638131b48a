#include "utils/rc.h"

#include <cstdint>
#include <vector>

namespace tovin {
namespace {

// Deletions nest directly up to this depth (a few hundred bytes of stack each); a record whose
// last reference goes deeper is queued and deleted by the outermost deletion instead.
constexpr uint32_t kDirectDepth = 32;

// The compiler runs on one thread. Constant-initialised and never destroyed (the queue's vector
// is made on first use and never freed), so that deletions during static destruction stay safe
// and a deletion reads the state without a guard.
struct ReleaseState {
  std::vector<RcObject*>* pending;
  uint32_t depth;
};
constinit ReleaseState release_state{nullptr, 0};

[[gnu::noinline]] void defer(RcObject* p) noexcept {
  ReleaseState& s = release_state;
  if (!s.pending) s.pending = new std::vector<RcObject*>();
  s.pending->push_back(p);
}

// Deletes what was queued, each deletion nesting afresh from the top.
[[gnu::noinline]] void drain() noexcept {
  ReleaseState& s = release_state;
  std::vector<RcObject*>& pending = *s.pending;
  s.depth = 1;
  while (!pending.empty()) {
    RcObject* next = pending.back();
    pending.pop_back();
    delete next;
  }
  s.depth = 0;
  // Keep a burst of releases from pinning memory.
  if (pending.capacity() > 4096) pending.shrink_to_fit();
}

}  // namespace

void rc_release(RcObject* p) noexcept {
  if (--p->refs_ != 0) return;
  ReleaseState& s = release_state;
  if (s.depth >= kDirectDepth) {
    defer(p);
    return;
  }
  ++s.depth;
  delete p;
  if (--s.depth == 0 && s.pending && !s.pending->empty()) drain();
}

}  // namespace tovin
