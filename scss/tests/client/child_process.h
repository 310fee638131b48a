#pragma once
#include <functional>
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

// A host that answers what the process writes: called with the whole standard output so far
// each time it grows, it appends what the process is to read next to `input`. It returns
// false once it will write nothing more; the input is closed when all of it has been written.
using ProcessResponder = std::function<bool(std::string_view out, std::string& input)>;

// Like run_process, with `input` written first and the responder's answers after it.
ProcessResult run_process_with_responder(const std::string& program, const std::vector<std::string>& args,
                                         const std::vector<std::string>& env, std::string input,
                                         const ProcessResponder& responder);

}  // namespace corvane::client
