/*
 * Computes a keyed 64-bit SipHash-2-4 of a byte range. The first hash draws a 128-bit key that
 * later ones reuse, so equal bytes hash alike for the life of the process. Seeds for maps come
 * from the same function, applied to a counter.
 */
#include "utils/seeded_hash.h"

#include <sys/random.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <random>

namespace tovin {
namespace {

struct Key {
  uint64_t k0, k1;
};

Key draw_key() {
  uint64_t words[2] = {0, 0};
  auto* bytes = reinterpret_cast<unsigned char*>(words);
  size_t got = 0;
  while (got < sizeof words) {
    ssize_t r = getrandom(bytes + got, sizeof words - got, 0);
    if (r > 0) {
      got += static_cast<size_t>(r);
    } else if (r < 0 && errno != EINTR) {
      break;
    }
  }
  if (got < sizeof words) {
    std::random_device rd;  // the platform source through another door
    words[0] = (uint64_t{rd()} << 32) ^ rd();
    words[1] = (uint64_t{rd()} << 32) ^ rd();
  }
  return {words[0], words[1]};
}

const Key& process_key() {
  static const Key key = draw_key();
  return key;
}

// `b` must stay within 1 to 63, since shifting by 64 is undefined.
inline uint64_t rotl(uint64_t x, int b) { return (x << b) | (x >> (64 - b)); }

struct SipState {
  uint64_t v0, v1, v2, v3;
  void round() {
    v0 += v1; v1 = rotl(v1, 13); v1 ^= v0; v0 = rotl(v0, 32);
    v2 += v3; v3 = rotl(v3, 16); v3 ^= v2;
    v0 += v3; v3 = rotl(v3, 21); v3 ^= v0;
    v2 += v1; v1 = rotl(v1, 17); v1 ^= v2; v2 = rotl(v2, 32);
  }
};

}  // namespace

uint64_t seeded_hash_bytes(const void* data, size_t size) {
  const Key& key = process_key();
  SipState s{key.k0 ^ 0x736f6d6570736575ULL, key.k1 ^ 0x646f72616e646f6dULL,
             key.k0 ^ 0x6c7967656e657261ULL, key.k1 ^ 0x7465646279746573ULL};
  const auto* p = static_cast<const unsigned char*>(data);
  size_t full = size & ~size_t{7};
  for (size_t i = 0; i < full; i += 8) {
    uint64_t m;
    std::memcpy(&m, p + i, 8);  // little-endian hosts: the byte order SipHash specifies
    s.v3 ^= m;
    s.round();
    s.round();
    s.v0 ^= m;
  }
  // The last word carries the size modulo 256 in its top byte and the 0 to 7 leftover bytes below
  // it. For 11 bytes, `full` is 8, bytes 8 to 10 fill bits 0 to 23, and the top byte is 11.
  uint64_t last = uint64_t{size & 0xff} << 56;
  for (size_t i = full; i < size; ++i) last |= uint64_t{p[i]} << (8 * (i - full));
  s.v3 ^= last;
  s.round();
  s.round();
  s.v0 ^= last;
  s.v2 ^= 0xff;
  for (int i = 0; i < 4; ++i) s.round();
  return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
}

uint64_t fresh_hash_seed() {
  static std::atomic<uint64_t> drawn{0};
  // Each call takes its own number, even across threads; relaxed order is enough because no other
  // data depends on it.
  uint64_t n = drawn.fetch_add(1, std::memory_order_relaxed);
  return seeded_hash_bytes(&n, sizeof n);
}

}  // namespace tovin
