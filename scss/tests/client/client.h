#pragma once
#include <string>
#include <vector>

#include "client_protocol.h"

namespace corvane::client {

// What one run of the process gave for one compile request.
struct CompileOutcome {
  bool answered = false;  // a compile response arrived
  uint64_t compilation_id = 0;
  ClientCompileResponse response;
  std::string log;  // the process's standard error, without its ordinary end-of-input line
  int status = -1;
};

// Starts corvane with the arguments, sends the request as one frame under the compilation
// id, closes its input and reads its answer.
CompileOutcome compile_through_process(const std::string& corvane, const std::vector<std::string>& args,
                                       const ClientCompileRequest& request, uint64_t compilation_id = 1);

// The request for a stylesheet file: its text as a string input with the file's name as URL
// and the file's directory as the importer path, so that its neighbours can be loaded.
ClientCompileRequest request_for_file(const std::string& path, std::string source);

}  // namespace corvane::client
