/*
 * Serves 64-bit draws from one mt19937_64 engine that all threads share. The first draw builds the
 * engine and seeds it from the system; each draw then advances it under a mutex.
 */
#include "utils/random_generator.h"

#include <sys/random.h>

#include <cerrno>
#include <mutex>
#include <random>

namespace tovin {
namespace {

uint64_t random_generator_seed() {
  uint64_t seed = 0;
  auto* bytes = reinterpret_cast<unsigned char*>(&seed);
  size_t got = 0;
  // A short read continues at `got` and EINTR retries; another error leaves `got` below 8, which
  // selects the fallback.
  while (got < sizeof seed) {
    ssize_t r = getrandom(bytes + got, sizeof seed - got, 0);
    if (r > 0) {
      got += static_cast<size_t>(r);
    } else if (r < 0 && errno != EINTR) {
      break;
    }
  }
  if (got < sizeof seed) {
    std::random_device rd;  // the platform source through another door
    seed = (uint64_t{rd()} << 32) ^ rd();
  }
  return seed;
}

struct RandomGeneratorState {
  std::mutex mutex;
  std::mt19937_64 engine{random_generator_seed()};
};

RandomGeneratorState& random_generator_state() {
  static RandomGeneratorState state;
  return state;
}

}  // namespace

uint64_t random_next_u64() {
  RandomGeneratorState& state = random_generator_state();
  std::lock_guard<std::mutex> lock(state.mutex);
  return state.engine();
}

}  // namespace tovin
