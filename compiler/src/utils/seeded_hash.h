#pragma once
// Hashing under a per-process random key, so that map layouts cannot be predicted.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tovin {

// SipHash-2-4 of the bytes under a key drawn once per process from the platform's random
// source, so that hash-map layouts cannot be predicted from outside.
uint64_t seeded_hash_bytes(const void* data, size_t size);

// A new seed for one hash map's hasher: distinct on every call and unpredictable from outside,
// so that each map lays out its keys differently.
uint64_t fresh_hash_seed();

struct SeededStringHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const noexcept { return seeded_hash_bytes(s.data(), s.size()); }
  size_t operator()(const std::string& s) const noexcept { return seeded_hash_bytes(s.data(), s.size()); }
  size_t operator()(const char* s) const noexcept { return (*this)(std::string_view(s)); }
};

}  // namespace tovin
