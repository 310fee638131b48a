#pragma once
// ArgumentFrames: the evaluated arguments of the calls running, one record per call depth.
#include <cstddef>
#include <memory>
#include <vector>

#include "utils/shortcuts.h"
#include "value/argument_result.h"

namespace tovin {

// A record is emptied when its call ends, so that no value outlives the call that received it.
//
// Shortcut: kept records, beside a new record for each call. Calls nest strictly, so while
// shortcuts_on() the call at depth n takes the nth record again: a call neither builds nor
// destroys one, and the positional list keeps its room for the next call at its depth. With the
// switch off the record at the depth is replaced by a new one for each call. Compared with new
// records by compiler/tests/evaluate/argument_frames_test.cpp,
// compiler/tests/evaluate/evaluator_shortcuts_test.cpp and compiler/tests/differential/.
class ArgumentFrames {
 public:
  // The record of one call, taken for its lifetime.
  class Lease {
   public:
    explicit Lease(ArgumentFrames& frames) : frames_(frames), arguments_(frames.acquire()) {}
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    ~Lease() { frames_.release(arguments_); }

    ArgumentResult& operator*() const { return arguments_; }
    ArgumentResult* operator->() const { return &arguments_; }

   private:
    ArgumentFrames& frames_;
    ArgumentResult& arguments_;
  };

 private:
  // Past this many values a list is not kept: one call with a huge rest list should not pin its
  // room for the rest of the compilation.
  static constexpr size_t kLargestKept = 64;

  ArgumentResult& acquire() {
    if (depth_ == frames_.size()) {
      add_frame();
    } else if (!shortcuts_on()) {
      frames_[depth_] = std::make_unique<ArgumentResult>();
    }
    return *frames_[depth_++];
  }
  // Once per depth first reached.
  [[gnu::noinline]] void add_frame() { frames_.push_back(std::make_unique<ArgumentResult>()); }
  void release(ArgumentResult& arguments) {
    --depth_;
    if (arguments.positional.capacity() > kLargestKept) {
      std::vector<SassValue>().swap(arguments.positional);
    } else {
      arguments.positional.clear();
    }
    if (!arguments.named.empty()) arguments.named.clear();
    arguments.separator = ListSeparator::Undecided;
    arguments.touched.clear();
  }

  // Records live behind pointers: a lease holds its record while deeper calls add more.
  std::vector<std::unique_ptr<ArgumentResult>> frames_;
  size_t depth_ = 0;
};

}  // namespace tovin
