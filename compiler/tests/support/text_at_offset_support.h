#pragma once
// Helpers of the tests that parse a bare text placed at a fixed offset of the position space:
// an input's name for traces, and failures checked by message and span relative to the input.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "error/result.h"
#include "error/sass_error.h"
#include "utils/debug_text.h"

namespace tovin::test {

// Where the tested texts begin in the position space.
constexpr uint32_t kBase = 100;

inline std::string trace(std::string_view input) {
  std::string name;
  debug_quoted(name, input);
  return name;
}

// An expected failure: message and span relative to the input's start.
struct Failure {
  std::string message;
  uint32_t begin, end;
};

template <class T>
void expect_failure(const Result<T>& r, const Failure& f) {
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().message(), f.message);
  ASSERT_NE(r.error().span(), nullptr);
  EXPECT_EQ(*r.error().span(), SourceSpan(kBase + f.begin, kBase + f.end));
}

}  // namespace tovin::test
