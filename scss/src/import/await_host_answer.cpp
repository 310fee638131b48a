#include "import/await_host_answer.h"

#include <string>

#include "import/host_channel.h"
#include "logging/log.h"
#include "request_queue.h"

namespace corvane {

namespace {

constexpr std::string_view kAwaitTarget = log_target::kRemoteImporter;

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

// The pretty debug text of the pair (message, compilation id).
std::string await_event_pair_text(const InboundEvent& event, uint64_t compilation_id) {
  std::string message;
  event.write_debug(message, /*pretty=*/true);
  std::string out = "(\n    ";
  for (char c : message) {
    out += c;
    if (c == '\n') out += "    ";
  }
  out += ",\n    ";
  out += std::to_string(compilation_id);
  out += ",\n)";
  return out;
}

}  // namespace

HostResult<InboundEvent> await_host_answer(HostChannel& channel, const AwaitedAnswer& awaited) {
  for (;;) {
    auto [event, compilation_id] = CORVANE_TRY(channel.read());
    if (log_enabled(awaited.event_level)) {
      log_record(awaited.event_level, kAwaitTarget, "got event: " + await_event_pair_text(event, compilation_id));
    }
    CORVANE_LOG(Trace, kAwaitTarget, "got event");

    // A compile request is never the answer, whatever its id: it waits for the request loop.
    if (event.kind() == InboundEvent::kCompileRequest) {
      defer_compile_request(std::get<InboundEvent::kCompileRequest>(std::move(event.message)), compilation_id);
      continue;
    }
    if (compilation_id != awaited.compilation_id) continue;

    CORVANE_LOG(Trace, kAwaitTarget, "got event with correct id");
    if (awaited.trace_responses) {
      CORVANE_LOG(Trace, kAwaitTarget, "a");
      CORVANE_LOG(Trace, kAwaitTarget, [&] {
        std::string line = "response: ";
        event.write_debug(line);
        return line;
      }());
    }
    if (event.kind() != awaited.kind) {
      if (awaited.trace_responses) CORVANE_LOG(Trace, kAwaitTarget, "got event with wrong response type");
      continue;
    }
    // A late answer to an earlier request is no answer to this one.
    if (await_response_id(event) != awaited.request_id) continue;
    CORVANE_LOG(Trace, kAwaitTarget, awaited.answer_log);
    return std::move(event);
  }
}

}  // namespace corvane
