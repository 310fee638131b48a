#pragma once
// The memory a long-lived process keeps between requests, held to a fixed amount above its rest.
#include <cstddef>

namespace tovin {

// Bytes the process may keep, above its resident memory at rest, once a request is answered:
// room for the pools to serve a next request of the same size, up to this.
inline constexpr size_t kIdleMemoryCapBytes = size_t{64} << 20;

// To be called when a request has been answered. The first call gives back everything kept and
// takes the resident memory left as the process's rest. A later call does nothing unless the
// process has ever held more than its rest plus the cap; then, when it holds that much now, the
// allocator's free pages go back to the system, and the pools of this thread too if that was
// not enough.
void trim_idle_memory();

// The resident memory of the process in bytes, or 0 when the system does not tell it.
size_t resident_bytes();

}  // namespace tovin
