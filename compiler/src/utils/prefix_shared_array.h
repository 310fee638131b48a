#pragma once
// An immutable shared array whose long extensions share one growing block.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <new>
#include <span>
#include <utility>
#include <vector>

#include "utils/rc.h"
#include "utils/small_block_pool.h"

namespace tovin {

// An immutable array shared by reference count: copying it costs one increment.
//
// Extending an array (its items, then more) makes a new array. A short one gets a block of its
// own, its items after the count as in PooledArray. A long one is a view of a growing block: the
// extension writes its new items into the block of the array it extends when that array ends
// where the block's written items end and they fit, else it copies that array into a new block
// with room for as many items again. Every view sees its own prefix of the block, which never
// changes once written. So a chain of arrays each made from the one before (the selectors of
// nested style rules, the conditions of nested media queries) holds each item a bounded number
// of times, where a copy of the whole prefix at every step would hold the square of the chain's
// length; nesting a few levels deep, as stylesheets mostly do, costs what a copy costs.
template <class T>
class PrefixSharedArray {
 public:
  PrefixSharedArray() = default;
  PrefixSharedArray(std::initializer_list<T> items) {
    std::vector<T> copy(items);
    *this = moved_from(copy);
  }
  PrefixSharedArray(std::vector<T> items) { *this = moved_from(items); }  // NOLINT: an array is its items

  // An array of `moved`'s items, which are moved out, in a block of their size.
  static PrefixSharedArray moved_from(std::span<T> moved) {
    PrefixSharedArray out;
    if (moved.empty()) return out;
    Own* own = Own::make(moved.size());
    out.record_ = Rc<const Record>(own);
    for (T& item : moved) own->push(std::move(item));
    return out;
  }

  size_t size() const { return record_ ? record_->size() : 0; }
  bool empty() const { return !record_; }
  const T* data() const { return record_ ? record_->items() : nullptr; }
  const T* begin() const { return data(); }
  const T* end() const { return data() + size(); }
  const T& operator[](size_t i) const { return data()[i]; }
  const T& front() const { return data()[0]; }
  const T& back() const { return data()[size() - 1]; }
  operator std::span<const T>() const { return {data(), size()}; }  // NOLINT: a view of the items

  // This array's items, then `more`'s (which may be this array's own).
  PrefixSharedArray extended(std::span<const T> more) const {
    if (more.empty()) return *this;
    const std::span<const T> mine(data(), size());
    const size_t total = mine.size() + more.size();
    PrefixSharedArray out;
    if (total < kViewFrom) {
      Own* own = Own::make(total);
      out.record_ = Rc<const Record>(own);
      for (const T& item : mine) own->push(item);
      for (const T& item : more) own->push(item);
      return out;
    }
    const View* view = record_ && record_->is_view() ? static_cast<const View*>(record_.get()) : nullptr;
    Rc<Growing> block;
    if (view && view->block->ends_at(view->items_ + mine.size()) && view->block->room() >= more.size()) {
      block = view->block;
    } else {
      // Counts are 32 bits, as PooledArray's: 4 G items would outgrow any compile's memory.
      block = Growing::make(std::min<size_t>(2 * total, kMaxCount));
      for (const T& item : mine) block->push(item);
    }
    const T* items = block->written_end() - mine.size();
    for (const T& item : more) block->push(item);
    out.record_ = Rc<const Record>(new View(static_cast<uint32_t>(total), items, std::move(block)));
    return out;
  }

  // Identity of the shared record: equal identities mean the same items. Arrays of equal items
  // made apart, views of one block included, have different identities.
  const void* identity() const { return record_.identity(); }

  // Item by item.
  friend bool operator==(const PrefixSharedArray& a, const PrefixSharedArray& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }

 private:
  // Extensions at least this long are views of a growing block.
  static constexpr size_t kViewFrom = 8;
  static constexpr size_t kMaxCount = UINT32_MAX >> 1;
  static constexpr uint32_t kViewBit = uint32_t{1} << 31;
  static constexpr size_t kSizePrefix = alignof(std::max_align_t);

  // Blocks of items, from the small-block pool (a long one from the general allocator), their
  // size stored before the record since the delete is unsized.
  static std::byte* allocate_block(size_t bytes) {
    auto* memory = static_cast<std::byte*>(SmallBlockPool::allocate(bytes));
    std::memcpy(memory, &bytes, sizeof bytes);
    return memory + kSizePrefix;
  }
  static void release_block(void* record) noexcept {
    std::byte* memory = static_cast<std::byte*>(record) - kSizePrefix;
    size_t bytes = 0;
    std::memcpy(&bytes, memory, sizeof bytes);
    SmallBlockPool::release(memory, bytes);
  }

  // What a handle holds: the count, with the top bit set for a view, and the items after it
  // (Own) or in a growing block (View).
  class Record : public RcObject {
   public:
    size_t size() const { return count_ & ~kViewBit; }
    bool is_view() const { return (count_ & kViewBit) != 0; }
    inline const T* items() const;

   protected:
    explicit Record(uint32_t count) : count_(count) {}
    uint32_t count_;
  };

  // The items in the record's own block, written once as the array is made.
  class Own final : public Record {
   public:
    static Own* make(size_t count) {
      static_assert(sizeof(Own) % alignof(T) == 0);
      static_assert(alignof(T) <= kSizePrefix);
      return ::new (allocate_block(kSizePrefix + sizeof(Own) + count * sizeof(T))) Own();
    }
    ~Own() override { std::destroy_n(items(), this->count_); }
    static void* operator new(std::size_t) = delete;
    static void operator delete(void* record) noexcept { release_block(record); }

    T* items() { return reinterpret_cast<T*>(this + 1); }
    const T* items() const { return reinterpret_cast<const T*>(this + 1); }
    template <class U>
    void push(U&& item) {
      ::new (static_cast<void*>(items() + this->count_)) T(std::forward<U>(item));
      ++this->count_;
    }

   private:
    Own() : Record(0) {}
  };

  // Items written one after another, with room for more; views show its prefixes.
  class Growing final : public RcObject {
   public:
    static Rc<Growing> make(size_t capacity) {
      static_assert(sizeof(Growing) % alignof(T) == 0);
      static_assert(alignof(T) <= kSizePrefix);
      return Rc<Growing>(::new (allocate_block(kSizePrefix + sizeof(Growing) + capacity * sizeof(T)))
                             Growing(static_cast<uint32_t>(capacity)));
    }
    ~Growing() override { std::destroy_n(items(), used_); }
    static void* operator new(std::size_t) = delete;
    static void operator delete(void* record) noexcept { release_block(record); }

    size_t room() const { return capacity_ - used_; }
    const T* written_end() const { return items() + used_; }
    bool ends_at(const T* end) const { return end == written_end(); }
    // Past the written items; there must be room.
    template <class U>
    void push(U&& item) {
      ::new (static_cast<void*>(items() + used_)) T(std::forward<U>(item));
      ++used_;
    }

   private:
    explicit Growing(uint32_t capacity) : capacity_(capacity) {}
    T* items() { return reinterpret_cast<T*>(this + 1); }
    const T* items() const { return reinterpret_cast<const T*>(this + 1); }

    uint32_t used_ = 0;
    uint32_t capacity_;
  };

  // A prefix of a growing block, from `items_`.
  class View final : public Record {
   public:
    View(uint32_t count, const T* items, Rc<Growing> block)
        : Record(count | kViewBit), items_(items), block(std::move(block)) {}
    static void* operator new(std::size_t bytes) { return SmallBlockPool::allocate(bytes); }
    static void operator delete(void* record, std::size_t bytes) noexcept { SmallBlockPool::release(record, bytes); }

    const T* items_;
    Rc<Growing> block;
  };

  Rc<const Record> record_;
};

template <class T>
const T* PrefixSharedArray<T>::Record::items() const {
  return is_view() ? static_cast<const View*>(this)->items_ : static_cast<const Own*>(this)->items();
}

}  // namespace tovin
