// corvane-client: compiles one stylesheet through the corvane process, as a host would.
//   corvane-client [--corvane PATH] [-l LEVEL] [FILE.scss]
// Reads FILE (or standard input), prints the CSS on standard output, or the error message on
// standard error with exit status 1. The process's log goes to standard error.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "byte_stream.h"
#include "client.h"

namespace {

// Reads to the end of the input. A read interrupted by a signal is repeated; another error gives
// false, with the bytes read so far left in `out`.
bool client_read_all(int fd, std::string& out) {
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n > 0) {
      out.append(buf, static_cast<size_t>(n));
    } else if (n == 0) {
      return true;
    } else if (errno != EINTR) {
      return false;
    }
  }
}

// Returns the exit status, so callers can return its result directly; 2 keeps wrong usage apart
// from the 1 of a failed compile.
int client_usage() {
  (void)corvane::write_all(STDERR_FILENO, "usage: corvane-client [--corvane PATH] [-l LEVEL] [FILE.scss]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // The variable does not hide the namespace: a name before `::` is looked up only among
  // namespaces and types.
  std::string corvane = CORVANE_BINARY;
  std::vector<std::string> args;
  std::string file;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // As the last argument either option lacks its value, fails this test and falls through to the
    // usage message.
    if ((arg == "--corvane" || arg == "-l") && i + 1 < argc) {
      if (arg == "--corvane") {
        corvane = argv[++i];
      } else {
        // Assigned, not appended, so the last -l wins.
        args = {"-l", argv[++i]};
      }
    } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
      return client_usage();
    } else if (file.empty()) {
      file = arg;
    } else {
      return client_usage();
    }
  }

  std::string source;
  corvane::client::ClientCompileRequest request;
  // Input from a stream has no file name, so neither URL nor importer is set here.
  if (file.empty() || file == "-") {
    if (!client_read_all(STDIN_FILENO, source)) return client_usage();
    request.source = std::move(source);
  } else {
    FILE* in = std::fopen(file.c_str(), "rb");
    if (!in) {
      std::fprintf(stderr, "corvane-client: cannot open %s: %s\n", file.c_str(), std::strerror(errno));
      return 1;
    }
    // Reads the descriptor beneath `in`; nothing has gone through the FILE buffer, so no bytes are
    // missed.
    bool read = client_read_all(fileno(in), source);
    std::fclose(in);
    if (!read) {
      std::fprintf(stderr, "corvane-client: cannot read %s\n", file.c_str());
      return 1;
    }
    request = corvane::client::request_for_file(file, std::move(source));
  }

  // The log is printed before the answer is examined, so it appears whatever the result.
  corvane::client::CompileOutcome outcome = corvane::client::compile_through_process(corvane, args, request);
  (void)corvane::write_all(STDERR_FILENO, outcome.log);
  if (!outcome.answered) {
    (void)corvane::write_all(STDERR_FILENO, "corvane-client: no compile response\n");
    return 1;
  }
  using corvane::client::ClientCompileResponse;
  switch (outcome.response.result) {
    // A failed write of the CSS also gives exit status 1.
    case ClientCompileResponse::kSuccess: return corvane::write_all(STDOUT_FILENO, outcome.response.css) == 0 ? 0 : 1;
    case ClientCompileResponse::kFailure:
      (void)corvane::write_all(STDERR_FILENO, outcome.response.message);
      // Ends the message with a line break only when it lacks one.
      if (!outcome.response.message.empty() && outcome.response.message.back() != '\n') {
        (void)corvane::write_all(STDERR_FILENO, "\n");
      }
      return 1;
    case ClientCompileResponse::kNoResult:
      (void)corvane::write_all(STDERR_FILENO, "corvane-client: compile response without a result\n");
      return 1;
  }
  // Reached only if `result` holds none of the listed values.
  return 1;
}
