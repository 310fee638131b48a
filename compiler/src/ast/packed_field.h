#pragma once
// A 4-byte-aligned field, so that tree records pack without padding.
#include <cstring>
#include <type_traits>

namespace tovin {

// A field kept with 4-byte alignment and read and written by copy, so that a record of words
// and 32-bit positions packs without padding in the arena (where the flat parts of a tree
// make up most of its bytes).
template <class T>
class PackedField {
  static_assert(std::is_trivially_copyable_v<T> && std::is_default_constructible_v<T>);

 public:
  PackedField() : PackedField(T()) {}
  explicit PackedField(const T& value) { std::memcpy(bytes_, &value, sizeof(T)); }

  T get() const {
    T value;
    std::memcpy(&value, bytes_, sizeof(T));
    return value;
  }

 private:
  alignas(4) unsigned char bytes_[sizeof(T)];
};

}  // namespace tovin
