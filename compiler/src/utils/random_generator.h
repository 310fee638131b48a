#pragma once
// The process's one random generator, seeded from the platform.
#include <cstdint>

namespace tovin {

// The one random generator of the process (math.random, string.unique-id, the host's
// functions), seeded once from the platform's entropy. Safe to call from any thread.
uint64_t random_next_u64();
// The high half of a 64-bit draw.
inline uint32_t random_next_u32() { return static_cast<uint32_t>(random_next_u64() >> 32); }

}  // namespace tovin
