/*
 * Swaps stdio's `stderr` for a memory stream, with a null stream_ marking a finished capture.
 */
#include "captured_stderr.h"

#include <cstdlib>

namespace fuzz_harness {

CapturedStderr::CapturedStderr() : saved_(stderr) {
  stream_ = open_memstream(&buffer_, &size_);
  if (!stream_) std::abort();
  stderr = stream_;
}

CapturedStderr::~CapturedStderr() {
  if (stream_) take();
}

std::string CapturedStderr::take() {
  if (!stream_) return {};
  stderr = saved_;
  // Closing flushes and settles buffer_ and size_, so it precedes the copy.
  std::fclose(stream_);
  stream_ = nullptr;
  std::string text(buffer_, size_);
  std::free(buffer_);
  buffer_ = nullptr;
  return text;
}

}  // namespace fuzz_harness
