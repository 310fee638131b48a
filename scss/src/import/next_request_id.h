#pragma once
// next_request_id: a fresh random id for each request to the host.
#include <cstdint>

namespace corvane {

uint32_t next_request_id();

}  // namespace corvane
