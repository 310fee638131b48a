// The embedded Sass compiler process: reads framed protocol messages on standard input and
// answers compile requests on standard output, logging to standard error.
#include <csignal>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "args.h"
#include "buf_io.h"
#include "byte_stream.h"
#include "compiler.h"
#include "logging/log.h"

int main(int argc, char** argv) {
  // A host that closed our standard output makes writes fail with EPIPE instead of killing us.
  std::signal(SIGPIPE, SIG_IGN);
  corvane::widen_pipe(STDIN_FILENO);
  corvane::widen_pipe(STDOUT_FILENO);

  auto parsed = corvane::parse_args(argc, argv);
  if (const int* status = std::get_if<int>(&parsed)) return *status;
  const corvane::Args& args = std::get<corvane::Args>(parsed);

  corvane::install_logger(corvane::parse_log_level(args.log_level));
  CORVANE_LOG(Info, corvane::log_target::kMain, "Starting up");

  corvane::HostStatus ended = corvane::run_request_loop();
  std::string text = "Error: ";
  ended.error().write_debug(text);
  text += '\n';
  (void)corvane::write_all(STDERR_FILENO, text);
  return 1;
}
