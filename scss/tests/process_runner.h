/*
 * Hands arguments, environment entries and stdin bytes to client::run_process for the program at
 * CORVANE_BINARY and returns its result; broken_stdout is off unless a caller asks for it.
 */
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "child_process.h"

namespace corvane::process_test {

using client::ProcessResult;

// Runs the built corvane binary (see client::run_process).
inline ProcessResult run_corvane(const std::vector<std::string>& args, const std::vector<std::string>& env,
                                 std::string_view input, bool broken_stdout = false) {
  return client::run_process(CORVANE_BINARY, args, env, input, broken_stdout);
}

}  // namespace corvane::process_test
