#pragma once
// await_host_answer: how a call-back blocks until the host answers its request.
#include <cstdint>

#include "host_error.h"
#include "inbound_event.h"

namespace corvane {

struct HostChannel;

// The call-back that waits. It fixes the kind of the answer and how the messages read
// meanwhile are logged: each call-back keeps its own log lines and target.
enum class AwaitingCall : uint8_t { kCanonicalize, kImport, kFunctionCall };

// What a call-back waits for.
struct AwaitedAnswer {
  uint64_t compilation_id;
  uint32_t request_id;
  AwaitingCall call;
};

// Reads messages until the answer of the call's kind with the awaited compilation id and
// request id arrives. Compile requests read meanwhile are queued for the request loop; every
// other message is dropped. A read error is returned as it is.
HostResult<InboundEvent> await_host_answer(HostChannel& channel, const AwaitedAnswer& awaited);

}  // namespace corvane
