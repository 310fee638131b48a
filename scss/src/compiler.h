#pragma once
#include <cstdint>

#include "host_error.h"

namespace corvane {

namespace protocol {
struct CompileRequest;
}

// Answers one compile request under its compilation id. Only a failed write is an error.
HostStatus handle_compile_request(protocol::CompileRequest request, uint64_t compilation_id);

}  // namespace corvane
