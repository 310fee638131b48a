/*
 * Keeps deferred requests first-in, first-out in one process-wide queue, created on first use and
 * used without locking.
 */
#include "request_queue.h"

#include <deque>
#include <utility>

namespace corvane {

namespace {

std::deque<QueuedCompileRequest>& deferred_compile_requests() {
  static std::deque<QueuedCompileRequest> queue;
  return queue;
}

}  // namespace

void defer_compile_request(protocol::CompileRequest request, uint64_t compilation_id) {
  deferred_compile_requests().push_back(QueuedCompileRequest{std::move(request), compilation_id});
}

bool take_deferred_compile_request(QueuedCompileRequest& out) {
  auto& queue = deferred_compile_requests();
  // `out` stays untouched when nothing waits; otherwise the request is moved out before its slot
  // is popped.
  if (queue.empty()) return false;
  out = std::move(queue.front());
  queue.pop_front();
  return true;
}

}  // namespace corvane
