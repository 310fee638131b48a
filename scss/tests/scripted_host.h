#pragma once
// A host played by a test: runs the process over some frames and answers each request it
// writes as the request arrives (request ids are random, so answers cannot be written ahead).
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "child_process.h"
#include "client_protocol.h"

namespace corvane::scripted_host {

struct ScriptedRun {
  std::vector<std::pair<uint64_t, client::ClientCompileResponse>> responses;
  std::string log;
  int status = -1;
};

// Gives the frames that answer one message the process wrote (other than a compile response)
// under `compilation_id`.
using MessageAnswer = std::function<std::string(client::ClientOutbound& message, uint64_t compilation_id)>;

// Sends `frames`, answers with `answer` until `responses` compile responses came, then closes
// the process's input.
inline ScriptedRun run_scripted_host(const std::string& frames, const MessageAnswer& answer, size_t responses,
                                     std::vector<std::string> args) {
  ScriptedRun run;
  size_t handled = 0;
  client::ProcessResponder responder = [&](std::string_view out, std::string& input) {
    std::vector<client::ClientFrame> split;
    (void)client::split_client_frames(out, split);
    for (; handled < split.size(); ++handled) {
      std::optional<client::ClientOutbound> message = client::decode_outbound(split[handled].body);
      if (!message) {
        ADD_FAILURE() << "undecodable frame";
        return false;
      }
      const uint64_t compilation_id = split[handled].compilation_id;
      if (message->case_number == client::ClientOutbound::kCompileResponse) {
        run.responses.emplace_back(compilation_id, std::move(message->compile_response));
      } else {
        input += answer(*message, compilation_id);
      }
    }
    return run.responses.size() < responses;
  };
  client::ProcessResult result = client::run_process_with_responder(CORVANE_BINARY, args, {}, frames, responder);
  run.log = std::move(result.err);
  run.status = result.status;
  return run;
}

}  // namespace corvane::scripted_host
