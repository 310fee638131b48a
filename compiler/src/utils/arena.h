#pragma once
// The bump allocator that holds a parsed stylesheet's tree, and the list views into it.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <new>
#include <string_view>
#include <type_traits>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#define TOVIN_ARENA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TOVIN_ARENA_ASAN 1
#endif
#endif
#ifdef TOVIN_ARENA_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace tovin {

struct ArenaChunk;

// A list of records stored in an arena: a pointer and a 32-bit length. Copying it copies the
// view, not the elements; the arena owns them and frees them all at once.
template <class T>
class ArenaList {
 public:
  using value_type = T;
  using const_iterator = const T*;

  constexpr ArenaList() = default;
  constexpr ArenaList(const T* data, uint32_t size) : data_(data), size_(size) {}

  const T* begin() const { return data_; }
  const T* end() const { return data_ + size_; }
  const T* data() const { return data_; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const T& operator[](size_t i) const {
    assert(i < size_);
    return data_[i];
  }
  const T& front() const { return (*this)[0]; }
  const T& back() const { return (*this)[size_ - 1]; }

 private:
  const T* data_ = nullptr;
  uint32_t size_ = 0;
};

// A bump allocator: records are carved out of large chunks one after another and are never
// freed one by one; destroying the arena frees every chunk in one step. So everything stored
// here must be trivially destructible: its memory is simply dropped.
//
// Chunks grow geometrically from the first chunk's size (which a caller may size from what it
// expects to store), up to a cap beyond which they stay at the cap. mark() and roll_back()
// give back what was allocated after a point (a failed speculative parse); the chunks are
// kept for the allocations that follow. Destroying an arena keeps its large chunks for the
// next arenas of the thread (see free_kept_chunks). Under AddressSanitizer memory not handed
// out (or given back) is poisoned, so a pointer kept across a roll-back is reported when used.
class Arena {
 public:
  static constexpr size_t kDefaultFirstChunk = 4096;
  static constexpr size_t kMaxChunk = size_t{1} << 20;
  // The largest alignment of the records taken from a chunk's far end.
  static constexpr size_t kFarEndAlign = 4;

  // The first chunk is allocated with the first record. Regular chunks double from the first
  // up to max_chunk: the unused end of the last chunk is what an arena holds beyond what it
  // stores, so a small cap suits a tree whose size is known roughly in advance.
  explicit Arena(size_t first_chunk = kDefaultFirstChunk, size_t max_chunk = kMaxChunk)
      : next_chunk_size_(first_chunk), max_chunk_(max_chunk) {}
  ~Arena();
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;

  // Uninitialised memory; align must be a power of two no larger than a chunk's alignment.
  // Records of 4-byte alignment or less come from the far end of the chunk, beside the
  // texts: a tree mixes them with 8-byte records, and packed together at the start the two
  // would leave padding after most of the smaller ones.
  void* allocate(size_t size, size_t align) {
    assert(align != 0 && (align & (align - 1)) == 0 && align <= alignof(std::max_align_t));
    if (align <= kFarEndAlign) {
      const uintptr_t at = (reinterpret_cast<uintptr_t>(end_) - size) & ~uintptr_t{align - 1};
      if (size > static_cast<size_t>(end_ - next_) || at < reinterpret_cast<uintptr_t>(next_)) {
        return allocate_in_new_chunk(size, align);
      }
      end_ -= reinterpret_cast<uintptr_t>(end_) - at;
      unpoison(end_, size);
      return end_;
    }
    const size_t padding = static_cast<size_t>(-reinterpret_cast<uintptr_t>(next_)) & (align - 1);
    if (padding + size > static_cast<size_t>(end_ - next_)) return allocate_in_new_chunk(size, align);
    char* p = next_ + padding;
    next_ = p + size;
    unpoison(p, size);
    return p;
  }

  // Uninitialised bytes for text, taken from the far end of the current chunk so that texts
  // of odd lengths leave no padding between the aligned records.
  char* allocate_text(size_t size) {
    if (size > static_cast<size_t>(end_ - next_)) return allocate_text_in_new_chunk(size);
    end_ -= size;
    unpoison(end_, size);
    return end_;
  }

  template <class T, class... Args>
  T* make(Args&&... args) {
    static_assert(std::is_trivially_destructible_v<T>, "arena records are never destroyed");
    return ::new (allocate(sizeof(T), alignof(T))) T(std::forward<Args>(args)...);
  }

  // Copies of elements, in order; no memory for an empty list.
  template <class T>
  ArenaList<T> copy_list(const T* data, size_t n) {
    static_assert(std::is_trivially_destructible_v<T>, "arena records are never destroyed");
    assert(n <= UINT32_MAX);
    if (n == 0) return {};
    T* out = static_cast<T*>(allocate(sizeof(T) * n, alignof(T)));
    for (size_t i = 0; i < n; ++i) ::new (out + i) T(data[i]);
    return ArenaList<T>(out, static_cast<uint32_t>(n));
  }
  template <class T>
  ArenaList<T> list(std::initializer_list<T> elements) {
    return copy_list(elements.begin(), elements.size());
  }

  // A copy of the text; no memory for the empty text.
  std::string_view copy_text(std::string_view text);

  // A point to roll back to.
  struct Mark {
    ArenaChunk* chunk = nullptr;
    char* next = nullptr;
    char* end = nullptr;
  };
  Mark mark() const { return {current_, next_, end_}; }
  // Gives back everything allocated since the mark, which must be from this arena and not
  // older than an earlier roll-back's mark. Nothing allocated since may be used afterwards.
  void roll_back(Mark mark);

  // The bytes of every chunk held, used or not.
  size_t bytes_reserved() const { return reserved_; }

  // The large chunks of destroyed arenas are kept for later arenas of the same thread, up to a
  // bound; this gives them back to the system now.
  static void free_kept_chunks();

 private:
  void* allocate_in_new_chunk(size_t size, size_t align);
  char* allocate_text_in_new_chunk(size_t size);
  // Makes the next chunk, one with room for `needed` bytes, the current one.
  void move_to_new_chunk(size_t needed);
  static void unpoison([[maybe_unused]] void* p, [[maybe_unused]] size_t size) {
#ifdef TOVIN_ARENA_ASAN
    ASAN_UNPOISON_MEMORY_REGION(p, size);
#endif
  }

  ArenaChunk* first_ = nullptr;    // the chain of chunks, oldest first
  ArenaChunk* current_ = nullptr;  // the chunk allocations come from; later ones are spare
  // The free part of the current chunk: 8-byte records are taken from its start, texts and
  // smaller records from its end.
  char* next_ = nullptr;
  char* end_ = nullptr;
  size_t next_chunk_size_;
  size_t max_chunk_;
  size_t reserved_ = 0;
};

}  // namespace tovin
