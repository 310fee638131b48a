#pragma once
// What the compiler writes to standard error (@warn, @debug, warnings), captured: it writes
// through stdio's `stderr`, which glibc lets a program point at another stream. The
// sanitizers and libFuzzer write to the descriptor or to a stream of their own, so their
// reports still reach the terminal while a capture is on.
#include <cstdio>
#include <string>

namespace fuzz_harness {

class CapturedStderr {
 public:
  // Points `stderr` at a stream in memory until take().
  CapturedStderr();
  ~CapturedStderr();
  CapturedStderr(const CapturedStderr&) = delete;
  CapturedStderr& operator=(const CapturedStderr&) = delete;

  // Points `stderr` back where it was and returns what was written to it meanwhile.
  std::string take();

 private:
  FILE* saved_;
  FILE* stream_ = nullptr;
  char* buffer_ = nullptr;
  size_t size_ = 0;
};

}  // namespace fuzz_harness
