#pragma once
#include <cstdint>

namespace corvane {

// A fresh random id for a request to the host.
uint32_t next_request_id();

}  // namespace corvane
