#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace corvane::client {

struct ProcessResult {
  int status = -1;  // exit status, or -1 when the process did not exit normally
  std::string out;
  std::string err;
};

// Runs the program with the arguments and extra environment entries ("NAME=value"; LOG_LEVEL
// and WAIT are cleared otherwise), writes `input` to its standard input while it collects
// both outputs, closes the input once written, and waits until it exits. With
// `broken_stdout` its standard output is a pipe that nobody reads.
ProcessResult run_process(const std::string& program, const std::vector<std::string>& args,
                          const std::vector<std::string>& env, std::string_view input, bool broken_stdout = false);

}  // namespace corvane::client
