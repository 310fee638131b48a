/*
 * Holds a call-back until its answer has been read. The loop reads one message at a time and puts
 * it through four tests in a fixed order: compile request or not, compilation id, kind, request
 * id. A message that fails one of the last three is dropped, while a compile request goes to the
 * request queue. The helpers map a call to its kind of answer, take the id out of a response and
 * write the log records, which differ from call to call.
 */
#include "import/await_host_answer.h"

#include <string>

#include "import/host_channel.h"
#include "logging/log.h"
#include "request_queue.h"

namespace corvane {

namespace {

// The request id a response carries, and 0 for the two kinds of request. The loop asks only after
// the kind has matched a response, so that 0 is never compared with an awaited id.
uint32_t await_response_id(const InboundEvent& event) {
  switch (event.kind()) {
    case InboundEvent::kCanonicalizeResponse: return std::get<InboundEvent::kCanonicalizeResponse>(event.message).id;
    case InboundEvent::kImportResponse: return std::get<InboundEvent::kImportResponse>(event.message).id;
    case InboundEvent::kFileImportResponse: return std::get<InboundEvent::kFileImportResponse>(event.message).id;
    case InboundEvent::kFunctionCallResponse: return std::get<InboundEvent::kFunctionCallResponse>(event.message).id;
    case InboundEvent::kCompileRequest:
    case InboundEvent::kVersionRequest: break;
  }
  return 0;
}

InboundEvent::Kind await_answer_kind(AwaitingCall call) {
  switch (call) {
    case AwaitingCall::kCanonicalize: return InboundEvent::kCanonicalizeResponse;
    case AwaitingCall::kImport: return InboundEvent::kImportResponse;
    case AwaitingCall::kFunctionCall: return InboundEvent::kFunctionCallResponse;
  }
  // Reached only by a value outside the enum; it gives every path a return.
  return InboundEvent::kFunctionCallResponse;
}

// The pretty debug text of the pair (message, compilation id).
std::string await_event_pair_text(const InboundEvent& event, uint64_t compilation_id) {
  std::string message;
  event.write_debug(message, /*pretty=*/true);
  std::string out = "(\n    ";
  // Indents the lines after the first by four spaces, so that a message of several lines stays
  // nested inside the pair.
  for (char c : message) {
    out += c;
    if (c == '\n') out += "    ";
  }
  out += ",\n    ";
  out += std::to_string(compilation_id);
  out += ",\n)";
  return out;
}

// The records of every message read, before it is looked at.
void await_log_read(AwaitingCall call, const InboundEvent& event, uint64_t compilation_id) {
  constexpr std::string_view importer = log_target::kRemoteImporter;
  switch (call) {
    case AwaitingCall::kCanonicalize:
    case AwaitingCall::kImport: {
      const LogLevel level = call == AwaitingCall::kCanonicalize ? LogLevel::Info : LogLevel::Trace;
      // The level is tested first because the pretty text is costly to build and this runs for
      // every message read.
      if (log_enabled(level)) log_record(level, importer, "got event: " + await_event_pair_text(event, compilation_id));
      CORVANE_LOG(Trace, importer, "got event");
      break;
    }
    case AwaitingCall::kFunctionCall:
      CORVANE_LOG(Trace, log_target::kCompiler, [&] {
        std::string line = "event: ";
        event.write_debug(line);
        return line;
      }());
      break;
  }
}

// The records of a message under the awaited compilation id, before its kind is checked.
void await_log_same_compilation(AwaitingCall call, const InboundEvent& event) {
  if (call == AwaitingCall::kFunctionCall) return;
  constexpr std::string_view importer = log_target::kRemoteImporter;
  CORVANE_LOG(Trace, importer, "got event with correct id");
  if (call != AwaitingCall::kCanonicalize) return;
  CORVANE_LOG(Trace, importer, "a");
  CORVANE_LOG(Trace, importer, [&] {
    std::string line = "response: ";
    event.write_debug(line);
    return line;
  }());
}

// A wait for an import writes nothing here, so a dropped message of the wrong kind shows only in
// the records made when it was read.
void await_log_wrong_kind(AwaitingCall call) {
  switch (call) {
    case AwaitingCall::kCanonicalize:
      CORVANE_LOG(Trace, log_target::kRemoteImporter, "got event with wrong response type");
      break;
    case AwaitingCall::kImport: break;
    case AwaitingCall::kFunctionCall:
      CORVANE_LOG(Trace, log_target::kCompiler, "got event with wrong response type");
      CORVANE_LOG(Trace, log_target::kCompiler, "c");
      break;
  }
}

void await_log_answer(AwaitingCall call) {
  switch (call) {
    case AwaitingCall::kCanonicalize:
      CORVANE_LOG(Trace, log_target::kRemoteImporter, "got event with canonicalize response");
      break;
    case AwaitingCall::kImport:
      CORVANE_LOG(Trace, log_target::kRemoteImporter, "got event with import response");
      break;
    case AwaitingCall::kFunctionCall: break;
  }
}

}  // namespace

// There is no time limit: the loop ends only with the matching answer or with a read error, which
// CORVANE_TRY hands to the caller.
HostResult<InboundEvent> await_host_answer(HostChannel& channel, const AwaitedAnswer& awaited) {
  const InboundEvent::Kind answer_kind = await_answer_kind(awaited.call);
  for (;;) {
    auto [event, compilation_id] = CORVANE_TRY(channel.read());
    await_log_read(awaited.call, event, compilation_id);

    // A compile request is never the answer, whatever its id: it waits for the request loop.
    if (event.kind() == InboundEvent::kCompileRequest) {
      // This comes before the id test, which would drop a request for another compilation. The id
      // is queued along with it because it travels beside the message, not inside it.
      defer_compile_request(std::get<InboundEvent::kCompileRequest>(std::move(event.message)), compilation_id);
      continue;
    }
    // While compilation 7 waits for request 42, a response 42 under compilation 8 is dropped here,
    // and a response 41 under compilation 7 at the request id test below.
    if (compilation_id != awaited.compilation_id) continue;

    await_log_same_compilation(awaited.call, event);
    // Callers rely on this test: they take their response out of the event with std::get and do
    // not look at the kind again.
    if (event.kind() != answer_kind) {
      await_log_wrong_kind(awaited.call);
      continue;
    }
    // A late answer to an earlier request is no answer to this one.
    if (await_response_id(event) != awaited.request_id) continue;
    await_log_answer(awaited.call);
    return std::move(event);
  }
}

}  // namespace corvane
