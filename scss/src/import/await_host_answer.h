#pragma once
#include <cstdint>

#include "host_error.h"
#include "inbound_event.h"
#include "logging/log_level.h"

namespace corvane {

struct HostChannel;

// What a call-back waits for, and how loudly it reports the messages it reads meanwhile.
struct AwaitedAnswer {
  uint64_t compilation_id;
  uint32_t request_id;
  InboundEvent::Kind kind;
  // Level of "got event: ..." for every message read.
  LogLevel event_level;
  // Also log "a", "response: ..." and "got event with wrong response type" (canonicalize).
  bool trace_responses;
  // The trace line once the answer arrived.
  const char* answer_log;
};

// Reads messages until the answer with the awaited compilation id, kind and request id
// arrives. Compile requests read meanwhile are queued for the request loop; every other
// message is dropped. A read error is returned as it is.
HostResult<InboundEvent> await_host_answer(HostChannel& channel, const AwaitedAnswer& awaited);

}  // namespace corvane
