#pragma once
// Scratch stacks that the lists of one parse are built on.
#include <cassert>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "ast/ast.h"
#include "utils/arena.h"
#include "value/binary_op.h"

namespace tovin {

// A stack of elements shared by every list of one element type that a parse builds, so that
// building a list allocates nothing once the stack has grown. Lists nest strictly: only the
// innermost live list on a stack may grow, and it is finished or dropped before the list it
// sits in grows again (as recursive descent does).
template <class T>
struct ScratchStack {
  std::vector<T> items;
  const void* top = nullptr;
};

// One list under construction on a scratch stack; finish() copies it into an arena. Dropped
// early (an error), it leaves the stack as it found it. References into it last until the
// next element is added, here or by a nested list.
template <class T>
class ScratchList {
 public:
  explicit ScratchList(ScratchStack<T>& stack) : stack_(stack), start_(stack.items.size()), outer_(stack.top) {
    stack_.top = this;
  }
  ~ScratchList() {
    assert(stack_.top == this);
    clear();
    stack_.top = outer_;
  }
  ScratchList(const ScratchList&) = delete;
  ScratchList& operator=(const ScratchList&) = delete;

  void push_back(const T& value) {
    assert(stack_.top == this);
    stack_.items.push_back(value);
  }
  void pop_back() {
    assert(stack_.top == this && !empty());
    stack_.items.pop_back();
  }
  void clear() {
    assert(stack_.top == this);
    stack_.items.erase(stack_.items.begin() + static_cast<std::ptrdiff_t>(start_), stack_.items.end());
  }

  size_t size() const { return stack_.items.size() - start_; }
  bool empty() const { return size() == 0; }
  const T& operator[](size_t i) const { return stack_.items[start_ + i]; }
  const T& front() const { return (*this)[0]; }
  const T& back() const {
    assert(stack_.top == this && !empty());
    return stack_.items.back();
  }
  const T* begin() const { return stack_.items.data() + start_; }
  const T* end() const { return stack_.items.data() + stack_.items.size(); }

  // The list is long and most of what its stack holds, so that its stack's storage is worth
  // keeping as it is rather than copying the list out of it (which for a moment holds both).
  bool fills_stack() const { return size() > 1 && stack_.items.capacity() / 2 <= size(); }
  // The first of this list's elements in the stack's storage.
  size_t start() const { return start_; }
  // The stack's storage, whose elements from start() on are this list's; the stack goes on in
  // new storage with the elements of the lists below this one, and this list is empty.
  std::vector<T> take_stack_storage() {
    assert(stack_.top == this);
    std::vector<T> items = std::move(stack_.items);
    stack_.items.assign(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(start_));
    return items;
  }

  // The elements as an arena list; this list is empty afterwards.
  ArenaList<T> finish(Arena& arena) {
    assert(stack_.top == this);
    ArenaList<T> list = arena.copy_list(begin(), size());
    clear();
    return list;
  }

 private:
  ScratchStack<T>& stack_;
  size_t start_;
  const void* outer_;
};

// The statements of a list as a body; the list is empty afterwards.
inline AstBody finish_body(ScratchList<AstStmt>& statements, Arena& arena) {
  AstBody body = AstBody::copy(arena, statements.begin(), statements.size());
  statements.clear();
  return body;
}

// Every scratch stack of one parser.
struct ParseScratch {
  InterpolationScratch interpolation;
  // The text of a reader that calls no other reader while it builds it (a silent comment).
  std::string text;
  ScratchStack<AstStmt> statements;
  // The lists of one expression: separate stacks, since they grow in turn.
  ScratchStack<Located<AstExpr>> comma_expressions;
  ScratchStack<Located<AstExpr>> space_expressions;
  ScratchStack<Located<AstExpr>> operands;
  ScratchStack<BinaryOp> operators;
  ScratchStack<Located<AstExpr>> elements;  // lists in parentheses
  ScratchStack<std::pair<Located<AstExpr>, AstExpr>> map_entries;
  ScratchStack<AstExpr> expressions;  // positional and calculation arguments
  ScratchStack<std::pair<Identifier, AstExpr>> named_arguments;
  ScratchStack<Argument> parameters;
  ScratchStack<AstIfClause> if_clauses;
  ScratchStack<Identifier> names;           // @each variables, mixin and function members
  ScratchStack<Identifier> variable_names;  // variable members of show and hide
  ScratchStack<ConfiguredVariable> configuration;
  ScratchStack<AstImport> imports;
};

}  // namespace tovin
