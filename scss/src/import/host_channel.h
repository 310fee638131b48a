#pragma once
// HostChannel: the write, read and id functions through which a call-back reaches the host.
#include <cstdint>
#include <functional>
#include <utility>

#include "host_error.h"
#include "inbound_event.h"

namespace corvane {

namespace protocol {
struct OutboundMessage;
}

// How a call-back reaches the host: the process's framed standard streams, or in tests a
// scripted host.
struct HostChannel {
  std::function<HostStatus(protocol::OutboundMessage, uint64_t)> write;
  std::function<HostResult<std::pair<InboundEvent, uint64_t>>()> read;
  std::function<uint32_t()> next_id;

  static HostChannel standard_streams();
};

}  // namespace corvane
