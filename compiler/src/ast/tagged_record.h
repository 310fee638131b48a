#pragma once
// A tree record's kind and address packed into one handle.
#include <cassert>
#include <cstddef>
#include <cstdint>

namespace tovin {

// A pointer to a tree record and the kind of that record, as one handle. On x86-64 a
// user-space address never uses its top byte, so the kind is kept there and the handle is one
// word: the tree's lists of statements and expressions are half the size. Elsewhere (where
// the top byte may carry a pointer tag) the two are kept apart.
template <class Kind>
class TaggedRecord {
  static_assert(sizeof(Kind) == 1, "a kind is one byte");

 public:
  constexpr TaggedRecord() = default;
  explicit constexpr TaggedRecord(Kind kind) : TaggedRecord(kind, nullptr) {}
#if defined(__x86_64__)
  TaggedRecord(Kind kind, const void* record)
      : bits_(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(record)) | (static_cast<uint64_t>(kind) << kKindShift)) {
    assert((reinterpret_cast<uintptr_t>(record) >> kKindShift) == 0);
  }
  constexpr TaggedRecord(Kind kind, std::nullptr_t) : bits_(static_cast<uint64_t>(kind) << kKindShift) {}

  constexpr Kind kind() const { return static_cast<Kind>(bits_ >> kKindShift); }
  const void* record() const { return reinterpret_cast<const void*>(static_cast<uintptr_t>(bits_ & kAddressMask)); }

 private:
  static constexpr int kKindShift = 56;
  static constexpr uint64_t kAddressMask = (uint64_t{1} << kKindShift) - 1;
  uint64_t bits_ = 0;
#else
  constexpr TaggedRecord(Kind kind, const void* record) : record_(record), kind_(kind) {}

  constexpr Kind kind() const { return kind_; }
  const void* record() const { return record_; }

 private:
  const void* record_ = nullptr;
  Kind kind_{};
#endif
};

}  // namespace tovin
