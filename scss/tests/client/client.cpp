/*
 * Sends one compile request to a freshly started process and picks the answer out of its output.
 * The request is encoded and framed, run_process delivers it and gathers both outputs, and the
 * frames that come back are decoded until one holds a compile response.
 */
#include "client.h"

#include <string_view>

#include "child_process.h"
#include "compiler.h"

namespace corvane::client {

namespace {

// The process ends when its input ends; that line is how it says so, not a fault.
constexpr std::string_view kClientOrdinaryEnd = "Error: WireError(UnexpectedEof)\n";

}  // namespace

CompileOutcome compile_through_process(const std::string& corvane, const std::vector<std::string>& args,
                                       const ClientCompileRequest& request, uint64_t compilation_id) {
  ProcessResult run = run_process(corvane, args, {}, encode_client_frame(compilation_id, encode_compile_request(request)));
  CompileOutcome outcome;
  outcome.status = run.status;
  outcome.log = std::move(run.err);
  // The size test comes first because the subtraction would wrap for a shorter log.
  if (outcome.log.size() >= kClientOrdinaryEnd.size() &&
      std::string_view(outcome.log).substr(outcome.log.size() - kClientOrdinaryEnd.size()) == kClientOrdinaryEnd) {
    outcome.log.resize(outcome.log.size() - kClientOrdinaryEnd.size());
  }
  // Complete frames ahead of a cut-off one are still looked at.
  std::vector<ClientFrame> frames;
  (void)split_client_frames(run.out, frames);
  for (const ClientFrame& frame : frames) {
    std::optional<ClientOutbound> message = decode_outbound(frame.body);
    // Frames that do not decode or hold another case are passed over; the first compile response
    // wins.
    if (!message || message->case_number != 2) continue;
    outcome.answered = true;
    outcome.compilation_id = frame.compilation_id;
    outcome.response = std::move(message->compile_response);
    break;
  }
  return outcome;
}

ClientCompileRequest request_for_file(const std::string& path, std::string source) {
  ClientCompileRequest request;
  request.source = std::move(source);
  request.url = path;
  request.importer = ClientImporter::at_path(input_parent_path(path).value_or(""));
  return request;
}

}  // namespace corvane::client
