#pragma once
// An immutable shared array in one block from the small-block pool.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <span>
#include <utility>

#include "utils/rc.h"
#include "utils/small_block_pool.h"

namespace tovin {

// An immutable array shared by reference count: the count, then the items, in one block from
// the small-block pool, so that a short list costs one allocation and copying its handle one
// increment. The block's size is stored before the record, since the delete is unsized.
template <class T>
class PooledArray final : public RcObject {
 public:
  // A new array of `moved`'s items, which are moved out.
  static Rc<const PooledArray> make(std::span<T> moved) {
    static_assert(sizeof(PooledArray) % alignof(T) == 0);
    static_assert(alignof(T) <= kSizePrefix);
    const size_t bytes = kSizePrefix + sizeof(PooledArray) + moved.size() * sizeof(T);
    auto* block = static_cast<std::byte*>(SmallBlockPool::allocate(bytes));
    std::memcpy(block, &bytes, sizeof bytes);
    auto* array = ::new (block + kSizePrefix) PooledArray(static_cast<uint32_t>(moved.size()));
    T* out = array->items();
    for (T& item : moved) ::new (static_cast<void*>(out++)) T(std::move(item));
    return Rc<const PooledArray>(array);
  }

  ~PooledArray() override {
    T* item = items();
    for (uint32_t i = 0; i < count_; ++i) item[i].~T();
  }
  static void* operator new(std::size_t) = delete;
  static void operator delete(void* record) noexcept {
    std::byte* block = static_cast<std::byte*>(record) - kSizePrefix;
    size_t bytes = 0;
    std::memcpy(&bytes, block, sizeof bytes);
    SmallBlockPool::release(block, bytes);
  }

  size_t size() const { return count_; }
  const T* items() const { return reinterpret_cast<const T*>(this + 1); }

 private:
  static constexpr size_t kSizePrefix = alignof(std::max_align_t);

  explicit PooledArray(uint32_t count) : count_(count) {}
  T* items() { return reinterpret_cast<T*>(this + 1); }

  uint32_t count_;
};

}  // namespace tovin
