#pragma once
// An append-only array whose elements never move.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

#include "utils/prefault.h"
#include "utils/segment_pool.h"

namespace tovin {

// An append-only array whose elements never move: segment k holds 2^(kFirstBits + k)
// elements, so growing allocates one segment at a time (no copies, and a small array stays
// small), an element keeps its address for the array's lifetime, and indexing is a bit scan
// and a subtraction. Elements are destroyed in index order, in one pass. Large segments come from
// and go back to the thread's `SegmentPool`; one new from the allocator has its pages mapped a
// window ahead of the elements written (see prefault_pages), never more than a window beyond,
// and no more beyond than it holds already.
template <class T, unsigned kFirstBits = 4>
class SegmentedArray {
 public:
  // Elements an array can hold: indices are 32-bit.
  static constexpr uint32_t kMaxSize = UINT32_MAX - (uint32_t{1} << kFirstBits);

  SegmentedArray() = default;
  SegmentedArray(const SegmentedArray&) = delete;
  SegmentedArray& operator=(const SegmentedArray&) = delete;
  SegmentedArray(SegmentedArray&& o) noexcept { take(o); }
  SegmentedArray& operator=(SegmentedArray&& o) noexcept {
    if (this != &o) {
      release();
      take(o);
    }
    return *this;
  }
  ~SegmentedArray() { release(); }

  uint32_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  bool full() const { return size_ == kMaxSize; }

  T& operator[](uint32_t i) { return *slot(i); }
  const T& operator[](uint32_t i) const { return *const_cast<SegmentedArray*>(this)->slot(i); }

  // Appends an element built from `args`; the array must not be full.
  template <class... Args>
  T& emplace_back(Args&&... args) {
    if (tail_ == tail_end_) add_room();
    T* p;
    // Aggregates are braced: not every compiler we build with takes their members in parentheses.
    if constexpr (std::is_aggregate_v<T>) {
      p = ::new (static_cast<void*>(tail_)) T{std::forward<Args>(args)...};
    } else {
      p = ::new (static_cast<void*>(tail_)) T(std::forward<Args>(args)...);
    }
    ++tail_;
    ++size_;
    return *p;
  }

 private:
  static constexpr uint32_t kFirst = uint32_t{1} << kFirstBits;
  static constexpr unsigned kSegments = 32 - kFirstBits;

  // The segment of position j = index + kFirst. Setting the kFirst bit changes nothing for a
  // valid index and shows the compiler that the result is a segment.
  static unsigned segment_of(uint32_t j) {
    return static_cast<unsigned>(std::bit_width(j | kFirst)) - 1 - kFirstBits;
  }
  static size_t capacity_of(unsigned k) { return size_t{1} << (k + kFirstBits); }

  static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "segments are plainly aligned");

  // Segments of two windows or more are mapped a window at a time.
  static constexpr size_t kWindowBytes = size_t{256} << 10;
  // A fresh segment's first window. Each further one is as large as what the segment holds
  // already, up to kWindowBytes: an array that ends early in its last segment, as most arrays
  // do, maps few pages it never writes.
  static constexpr size_t kFirstWindowBytes = size_t{16} << 10;
  static_assert(sizeof(T) <= kFirstWindowBytes, "every window holds an element");

  // The next segment becomes the tail, or the tail's segment is mapped a window further.
  [[gnu::noinline]] void add_room() {
    if (tail_end_ == segment_end_) {
      unsigned k = segment_of(size_ + kFirst);
      const size_t bytes = capacity_of(k) * sizeof(T);
      bool fresh = false;
      segments_[k] = static_cast<T*>(SegmentPool::allocate(bytes, fresh));
      tail_ = segments_[k];
      segment_end_ = tail_ + capacity_of(k);
      tail_end_ = segment_end_;
      if (!fresh || bytes < 2 * kWindowBytes) return;
    }
    // The end of the next window, held as the tail's end so that writing an element checks
    // nothing more; a partial element at the window's end belongs to the window after.
    const size_t left = static_cast<size_t>(segment_end_ - tail_);
    const size_t held = static_cast<size_t>(tail_ - segments_[segment_of(size_ + kFirst)]) * sizeof(T);
    const size_t window = held < kFirstWindowBytes ? kFirstWindowBytes : held < kWindowBytes ? held : kWindowBytes;
    const size_t count = window / sizeof(T) < left ? window / sizeof(T) : left;
    prefault_pages(tail_, count * sizeof(T));
    tail_end_ = tail_ + count;
  }

  T* slot(uint32_t i) {
    uint32_t j = i + kFirst;
    unsigned k = segment_of(j);
    return segments_[k] + (j - (uint32_t{1} << (k + kFirstBits)));
  }

  void take(SegmentedArray& o) {
    for (unsigned k = 0; k < kSegments; ++k) segments_[k] = std::exchange(o.segments_[k], nullptr);
    tail_ = std::exchange(o.tail_, nullptr);
    tail_end_ = std::exchange(o.tail_end_, nullptr);
    segment_end_ = std::exchange(o.segment_end_, nullptr);
    size_ = std::exchange(o.size_, 0);
  }

  void release() {
    uint32_t left = size_;
    for (unsigned k = 0; k < kSegments && segments_[k]; ++k) {
      size_t cap = capacity_of(k);
      size_t used = left < cap ? left : cap;
      if constexpr (!std::is_trivially_destructible_v<T>) {
        for (size_t i = 0; i < used; ++i) segments_[k][i].~T();
      }
      left -= static_cast<uint32_t>(used);
      SegmentPool::release(segments_[k], cap * sizeof(T));
      segments_[k] = nullptr;
    }
    tail_ = tail_end_ = segment_end_ = nullptr;
    size_ = 0;
  }

  T* segments_[kSegments] = {};
  // Where the next element goes, the end of the room for it (its segment's end, or the end of the
  // window mapped), and its segment's end.
  T* tail_ = nullptr;
  T* tail_end_ = nullptr;
  T* segment_end_ = nullptr;
  uint32_t size_ = 0;
};

}  // namespace tovin
