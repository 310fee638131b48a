#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "ast/css/css_stmt.h"
#include "error/result.h"

namespace tovin {

// The index of a statement in the output tree. Handed out in creation order, so a parent has a
// smaller index than its children and earlier siblings have smaller indices than later ones.
using CssTreeIdx = size_t;

// The CSS statements of one compilation in the order evaluation produced them, linked to their
// parents by index. Statements stay in their cells while the evaluator appends (nothing moves
// until `finish`, which moves each statement once into its parent).
//
// Each cell has a borrow state: any number of readers or one writer. Accessors hand out guards;
// a conflicting access, like an index out of range, is an internal error. Cells never move
// while the tree grows, so a guard stays valid across `add_stmt`.
class CssTree {
 public:
  static constexpr CssTreeIdx ROOT = 0;

  // A tree holding only the empty root cell.
  CssTree();
  CssTree(CssTree&&) noexcept;
  CssTree& operator=(CssTree&&) noexcept;
  ~CssTree();

  // Read access to a cell's statement for as long as the guard lives.
  class ReadAccess {
   public:
    ReadAccess(ReadAccess&& o) noexcept : borrows_(o.borrows_), stmt_(o.stmt_) { o.borrows_ = nullptr; }
    ReadAccess& operator=(ReadAccess&&) = delete;
    ~ReadAccess() {
      if (borrows_) --*borrows_;
    }
    // The statement, or null for an empty cell (the root, or a statement already moved).
    const CssStmt* stmt() const { return stmt_; }
    const CssStmt* operator->() const { return stmt_; }

   private:
    friend class CssTree;
    ReadAccess(int32_t* borrows, const CssStmt* stmt) : borrows_(borrows), stmt_(stmt) {}
    int32_t* borrows_;
    const CssStmt* stmt_;
  };

  // Write access to a cell's statement for as long as the guard lives.
  class WriteAccess {
   public:
    WriteAccess(WriteAccess&& o) noexcept : borrows_(o.borrows_), stmt_(o.stmt_) { o.borrows_ = nullptr; }
    WriteAccess& operator=(WriteAccess&&) = delete;
    ~WriteAccess() {
      if (borrows_) *borrows_ = 0;
    }
    CssStmt* stmt() const { return stmt_; }
    CssStmt* operator->() const { return stmt_; }

   private:
    friend class CssTree;
    WriteAccess(int32_t* borrows, CssStmt* stmt) : borrows_(borrows), stmt_(stmt) {}
    int32_t* borrows_;
    CssStmt* stmt_;
  };

  // Appends `stmt` as the last child of `parent` and returns its index. The parent is not
  // checked: a child under a kind that cannot hold one is found by `finish`.
  CssTreeIdx add_stmt(CssStmt stmt, CssTreeIdx parent);

  Result<ReadAccess> get(CssTreeIdx idx) const;
  Result<WriteAccess> get_mut(CssTreeIdx idx);

  // Whether a later child of the same parent follows; false for the root.
  Result<bool> has_later_sibling(CssTreeIdx idx) const;
  // The parent of a statement other than the root.
  Result<CssTreeIdx> parent_of(CssTreeIdx idx) const;
  // The child added last under `idx`, if any.
  Result<std::optional<CssTreeIdx>> last_child(CssTreeIdx idx) const;

  // Number of cells, the root's included.
  size_t size() const { return cells_.size(); }

  // Consumes the tree: every statement receives its children, and the statements left at the top
  // level are returned in the order they were added.
  Result<std::vector<CssStmt>> finish() &&;

  // Moves the children of `idx`, each finished first, into its statement, emptying their cells.
  // `idx` must have children.
  Status apply_children(CssTreeIdx idx);

 private:
  static constexpr CssTreeIdx kNone = static_cast<CssTreeIdx>(-1);

  struct Cell {
    std::optional<CssStmt> stmt;
    CssTreeIdx parent = ROOT;
    // The children as a list linked through `next_sibling`, in the order they were added.
    CssTreeIdx first_child = kNone;
    CssTreeIdx last_child = kNone;
    CssTreeIdx next_sibling = kNone;
    size_t child_count = 0;
    // Readers holding the cell, or -1 while a writer holds it.
    mutable int32_t borrows = 0;
  };

  // The cells in fixed-size chunks: indexing is a shift and a mask, and a cell keeps its
  // address while the tree grows.
  class Cells {
   public:
    static constexpr size_t kChunkBits = 10;
    static constexpr size_t kChunkSize = size_t{1} << kChunkBits;

    Cells() = default;
    Cells(Cells&& o) noexcept : chunks_(std::move(o.chunks_)), size_(std::exchange(o.size_, 0)) {}
    Cells& operator=(Cells&& o) noexcept {
      chunks_ = std::move(o.chunks_);
      size_ = std::exchange(o.size_, 0);
      return *this;
    }

    size_t size() const { return size_; }
    Cell& operator[](size_t i) { return chunks_[i >> kChunkBits][i & (kChunkSize - 1)]; }
    const Cell& operator[](size_t i) const { return chunks_[i >> kChunkBits][i & (kChunkSize - 1)]; }
    Cell& emplace_back();

   private:
    std::vector<std::unique_ptr<Cell[]>> chunks_;
    size_t size_ = 0;
  };

  Result<const Cell*> cell(CssTreeIdx idx) const;

  Cells cells_;
  // Reused by `apply_children`.
  std::vector<CssTreeIdx> order_;
};

}  // namespace tovin
