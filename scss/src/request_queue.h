#pragma once
// The queue of compile requests that arrived while a call-back waited for the host.
#include <cstdint>

#include "protocol/inbound.h"

namespace corvane {

// A compile request waiting for its turn, with the compilation id of its frame.
struct QueuedCompileRequest {
  protocol::CompileRequest request;
  uint64_t compilation_id = 0;
};

// Compile requests that arrived while a call-back waited for the host. The request loop
// answers them, in arrival order, before it reads another frame, so none is lost.
void defer_compile_request(protocol::CompileRequest request, uint64_t compilation_id);
// Moves the oldest deferred request into `out`; false when none waits.
bool take_deferred_compile_request(QueuedCompileRequest& out);

}  // namespace corvane
