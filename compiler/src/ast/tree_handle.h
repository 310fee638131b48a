#pragma once
// The handle that expressions and statements share: a record's kind and address in one word.
#include <cassert>
#include <cstddef>
#include <type_traits>

#include "ast/tagged_record.h"
#include "utils/arena.h"

namespace tovin {

// A handle to one record of the syntax tree: the record's kind and its address (in one word
// where the platform allows, see TaggedRecord). The record lives in the arena of the tree's
// stylesheet and never changes; copying a handle copies the handle, valid while the arena
// lives. KindOf<R>::kind is the kind whose record is R; a kind whose record is empty points
// at nothing. `Node` (AstExpr, AstStmt) derives from it and names it a friend.
template <class Node, class NodeKind, template <class> class KindOf>
class TreeHandle {
 public:
  using Kind = NodeKind;

  // The record of kind R copied into the arena (or, for an empty record, no copy).
  template <class R>
  static Node make(Arena& arena, const R& record) {
    if constexpr (std::is_empty_v<R>) {
      return Node(KindOf<R>::kind, nullptr);
    } else {
      return Node(KindOf<R>::kind, static_cast<const void*>(arena.make<R>(record)));
    }
  }
  // A record already stored where the tree lives.
  template <class R>
  static Node of(const R* record) {
    static_assert(!std::is_empty_v<R>, "the kinds without data need no record");
    assert(record);
    return Node(KindOf<R>::kind, static_cast<const void*>(record));
  }

  Kind kind() const { return handle_.kind(); }

  // The record of kind R, or null when the node is of another kind.
  template <class R>
  const R* get_if() const {
    if (kind() != KindOf<R>::kind) return nullptr;
    if constexpr (std::is_empty_v<R>) {
      static constexpr R kPayload{};
      return &kPayload;
    } else {
      return static_cast<const R*>(handle_.record());
    }
  }
  // The record of kind R; the node must be of that kind.
  template <class R>
  const R& get() const {
    const R* p = get_if<R>();
    assert(p);
    return *p;
  }
  template <class R>
  bool is() const {
    return get_if<R>() != nullptr;
  }

 protected:
  explicit constexpr TreeHandle(Kind kind) : handle_(kind) {}
  constexpr TreeHandle(Kind kind, std::nullptr_t) : handle_(kind, nullptr) {}
  TreeHandle(Kind kind, const void* record) : handle_(kind, record) {}

  TaggedRecord<Kind> handle_;
};

}  // namespace tovin
