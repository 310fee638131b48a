#pragma once
#include <string>
#include <vector>

namespace corvane::process_test {

struct ProcessResult {
  int status = -1;  // exit status, or -1 when the process did not exit normally
  std::string out;
  std::string err;
};

// Runs the built corvane binary with the arguments and extra environment entries
// ("NAME=value"; LOG_LEVEL and WAIT are cleared otherwise), writes `input` to its standard
// input in one write, closes it, and collects both outputs until it exits. With
// `broken_stdout` its standard output is a pipe that nobody reads.
ProcessResult run_corvane(const std::vector<std::string>& args, const std::vector<std::string>& env,
                          const std::string& input, bool broken_stdout = false);

}  // namespace corvane::process_test
