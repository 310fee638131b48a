/*
 * Builds the whole line before writing it, then leaves by _Exit, which runs no destructors or exit
 * handlers.
 */
#include "end_process.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "byte_stream.h"
#include "host_error.h"

namespace corvane {

void end_process_on_host_error(std::string_view what, const HostError& error) {
  std::string text(what);
  text += ": ";
  error.write_debug(text);
  text += '\n';
  (void)write_all(STDERR_FILENO, text);
  std::_Exit(1);
}

}  // namespace corvane
