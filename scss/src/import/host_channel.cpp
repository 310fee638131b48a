/*
 * Binds a channel to the process's own message functions and request id source.
 */
#include "import/host_channel.h"

#include "buf_io.h"
#include "import/next_request_id.h"
#include "protocol/outbound.h"

namespace corvane {

HostChannel HostChannel::standard_streams() { return HostChannel{write_message, read_message, next_request_id}; }

}  // namespace corvane
