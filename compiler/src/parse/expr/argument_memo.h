#pragma once
// Argument lists remembered by position once a min() or max() has been met in an expression.
// A min()/max() whose arguments are no calculation is read again as a function call, inside
// every enclosing min()/max() that fails in turn, and a lean argument reading that gives up
// reads its text once more: nested, each level would read the calls within it again, work
// quadratic in the depth or worse. With each list read once, nested min()/max() parse in time
// linear in their depth. A memo that bounds work, so no shortcut: it is on in every build
// (compiler/tests/parse/argument_memo_test.cpp, NestedMinMaxReadEachCallOnce, shows the bound;
// its other tests compare it, switched off by ValueParser::set_argument_memo(), with reading
// every list afresh).
//
// A reading is remembered with how deep it nested, as the operand memo does: it gives the same
// result wherever the nesting limit is not reached, and a reading that was refused a level
// holds at the depth it began at only. A speculative read that remembered a list keeps its
// records when it is dropped (see ValueParser::drop_attempt): each enclosing min()/max() that
// fails would otherwise take back the lists the next one reads again. What is kept is what
// each failed attempt built once, so memory stays linear in the text.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "ast/arguments.h"
#include "parse/parser_flags.h"
#include "source/source_span.h"

namespace tovin {

class ArgumentMemo {
 public:
  // What one reading of an argument list gave.
  struct Entry {
    std::optional<ArgumentInvocation> args;  // none: it failed with the message at the span
    std::string error_message;
    SourceSpan error_span;
    uint32_t end = 0;  // the cursor after it
    ParserFlags flags_after;
    uint32_t depth = 0;   // the nesting depth it began at
    uint32_t height = 0;  // the levels it entered
    bool met_limit = false;
  };

  // How many lists had been remembered, to tell whether an attempt added one.
  using Mark = uint64_t;

  // Reading at the "(" of a call, with the parse's flags and the reader's two options.
  static uint64_t key(uint32_t position, ParserFlags flags, bool for_mixin, bool allow_empty_second_arg) {
    return uint64_t{position} << 32 | uint64_t{flags.bits()} << 2 | uint64_t{for_mixin} << 1 |
           uint64_t{allow_empty_second_arg};
  }

  // Lists are remembered from the first min()/max() of an expression until clear().
  bool live() const { return live_; }
  void start() { live_ = true; }

  // The entry of the key that holds at the depth, or null.
  const Entry* find(uint64_t key, uint32_t depth, uint32_t max_depth) const;
  void remember(uint64_t key, Entry entry);

  Mark mark() const { return lists_remembered_; }
  // Whether a list (whose records the arena holds; a failure holds none) was remembered since
  // the mark.
  bool grew_since(Mark mark) const { return lists_remembered_ != mark; }
  // Forgets everything and stops remembering.
  void clear();

 private:
  std::unordered_map<uint64_t, Entry> entries_;
  uint64_t lists_remembered_ = 0;  // never goes back, so that a mark outlives clear()
  bool live_ = false;
};

}  // namespace tovin
