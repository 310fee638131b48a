#include "compiler.h"

#include <utility>

#include "buf_io.h"
#include "logging/log.h"
#include "protocol/inbound.h"
#include "protocol/outbound.h"

namespace corvane {

// The compile driver is not connected yet: every request gets a failure response.
HostStatus handle_compile_request(protocol::CompileRequest request, uint64_t compilation_id) {
  using protocol::CompileResponse;
  using protocol::OutboundMessage;
  CORVANE_LOG(Info, log_target::kCompiler, "Starting Compile");
  (void)request;
  OutboundMessage out;
  CompileResponse& response = out.message.emplace<OutboundMessage::kCompileResponse>();
  response.result.emplace<CompileResponse::kFailure>().message = "the compiler is not wired in yet";
  CORVANE_TRY(write_message(std::move(out), compilation_id));
  CORVANE_LOG(Info, log_target::kCompiler, "Compiler request complete");
  return {};
}

}  // namespace corvane
