/*
 * Takes compile requests one at a time and answers each before looking for the next. The loop
 * picks a request, the handler has it answered and written, and the answer is built by compiling
 * the string input with the request's importers behind the compiler's file system. Trouble with a
 * request or its stylesheet becomes a failure inside the response, whereas a failed read or write
 * travels up as an error and ends the loop.
 */
#include "compiler.h"

#include <string>
#include <utility>
#include <variant>

#include "host_functions.h"
#include "importer_registry.h"
#include "logging/log.h"
#include "protocol/debug_writer.h"
#include "protocol/inbound.h"
#include "protocol/outbound.h"
#include "request_queue.h"
#include "tovin/compile.h"
#include "tovin/errors.h"
#include "tovin/idle_memory.h"
#include "tovin/options.h"

namespace corvane {

namespace {

constexpr std::string_view kDriverTarget = log_target::kCompiler;

// Replaces whatever result the response held, so a success already stored there is destroyed with
// its CSS.
void driver_fail_response(protocol::CompileResponse& response, std::string message) {
  response.result.emplace<protocol::CompileResponse::kFailure>().message = std::move(message);
}

// Fills the response from the string input; errors of the request itself become failures.
void compile_string_input(protocol::CompileRequest& request, protocol::StringInput& input,
                          uint64_t compilation_id, protocol::CompileResponse& response) {
  ImporterRegistry registry(compilation_id);
  // An empty URL has no parent and leaves the path unset, whereas "c.scss" sets it to the empty
  // text.
  if (std::optional<std::string> parent = input_parent_path(input.url)) registry.set_parent_path(std::move(*parent));

  if (input.importer) {
    // The importer is moved out of the request, and the first one refused ends the compile before
    // tovin starts.
    HostStatus added = registry.add(std::move(*input.importer));
    if (!added.ok()) return driver_fail_response(response, added.error().text());
  } else {
    CORVANE_LOG(Warn, kDriverTarget, "No Importer");
  }
  for (protocol::Importer& entry : request.importers) {
    HostStatus added = registry.add(std::move(entry));
    if (!added.ok()) return driver_fail_response(response, added.error().text());
  }

  tovin::CompileOptions options;
  options.output_style = tovin::StyleMode::Expanded;
  options.emit_charset = false;
  options.unicode_errors = true;
  options.quiet = false;
  options.syntax = tovin::InputSyntax::Scss;
  register_host_functions(options, compilation_id);
  // The registry itself moves into the file system here, so the parent path and all importers have
  // to be in place before this line.
  options.fs = tovin::Rc<tovin::Fs>(new ImporterFs(std::move(registry)));

  CORVANE_LOG(Info, kDriverTarget, "Starting tovin");
  tovin::SourceMap source_map;
  tovin::Result<std::string> css = tovin::compile_source(std::move(input.source), options, source_map);
  if (css.ok()) {
    CORVANE_LOG(Trace, kDriverTarget, "tovin css received");
    CORVANE_LOG(Trace, kDriverTarget, "tovin css length " + std::to_string(css.value().size()));
    response.result.emplace<protocol::CompileResponse::kSuccess>().css = std::move(css).take_value();
    return;
  }
  std::string text = std::move(css).take_error()->text();
  CORVANE_LOG(Error, kDriverTarget, "tovin failed");
  CORVANE_LOG(Error, kDriverTarget, text);
  // Moved only now, after the log line above has read it.
  driver_fail_response(response, std::move(text));
}

}  // namespace

protocol::OutboundMessage answer_compile_request(protocol::CompileRequest request, uint64_t compilation_id,
                                                 uint64_t max_body_size) {
  using protocol::CompileRequest;
  using protocol::OutboundMessage;
  CORVANE_LOG(Info, kDriverTarget, "Starting Compile");
  OutboundMessage out;
  protocol::CompileResponse& response = out.message.emplace<OutboundMessage::kCompileResponse>();

  CORVANE_LOG(Trace, kDriverTarget, [&] {
    std::string text;
    protocol::DebugWriter debug(text, /*pretty=*/false);
    protocol::debug_texts(debug, request.global_functions);
    return text;
  }());

  switch (request.input.index()) {
    case CompileRequest::kString:
      // The input is a member of the request passed beside it, and the callee moves the importers
      // and the source out of both, so neither is used again after this call.
      compile_string_input(request, std::get<CompileRequest::kString>(request.input), compilation_id, response);
      break;
    case CompileRequest::kPath:
      // A response without a result is no answer a host can use: say why instead.
      CORVANE_LOG(Error, kDriverTarget, "file input is not implemented");
      driver_fail_response(response, "file input is not implemented");
      break;
    case CompileRequest::kNoInput:
      CORVANE_LOG(Error, kDriverTarget, "compile request has no input");
      driver_fail_response(response, "compile request has no input");
      break;
  }

  // Written as it is, the response would end the process (the frame writer refuses it) and
  // with it every request behind this one. Its failure is small, loaded URLs dropped.
  if (!fits_in_frame(out, max_body_size)) [[unlikely]] {
    std::string message =
        "Output too large: the compile response would take more than " + std::to_string(max_body_size) + " bytes.";
    CORVANE_LOG(Error, kDriverTarget, message);
    response.loaded_urls.clear();
    driver_fail_response(response, std::move(message));
  }
  return out;
}

HostStatus handle_compile_request(protocol::CompileRequest request, uint64_t compilation_id) {
  // A compile that failed still arrives here as a response to write, so the status returned for it
  // is a success.
  CORVANE_TRY(write_message(answer_compile_request(std::move(request), compilation_id), compilation_id));
  CORVANE_LOG(Info, kDriverTarget, "Compiler request complete");
  return {};
}

HostStatus run_request_loop(ReadMessageFn read, HandleCompileRequestFn handle) {
  for (;;) {
    QueuedCompileRequest next;
    if (!take_deferred_compile_request(next)) {
      // A failed read returns from the loop here; this and a failed handler are its only ways out.
      auto [event, compilation_id] = CORVANE_TRY(read());
      if (event.kind() != InboundEvent::kCompileRequest) {
        CORVANE_LOG(Debug, log_target::kMain, "Something other than compile request recived, ignoring");
        continue;
      }
      // std::get throws if the message holds another alternative, so the check on the kind has to
      // come first.
      next.request = std::get<InboundEvent::kCompileRequest>(std::move(event.message));
      next.compilation_id = compilation_id;
    }
    CORVANE_TRY(handle(std::move(next.request), next.compilation_id));
    // The handler has finished with the request by now, so giving memory back does not delay its
    // answer.
    tovin::trim_idle_memory();
  }
}

std::optional<std::string> input_parent_path(std::string_view url) {
  size_t end = url.size();
  while (end > 0 && url[end - 1] == '/') --end;
  if (end == 0) return std::nullopt;  // empty, or nothing but the root
  // The search starts at the last byte that is no slash, which skips trailing ones: for "a/b/" end
  // is 3, the slash found is at 1, and the result is "a".
  size_t last_separator = url.rfind('/', end - 1);
  if (last_separator == std::string_view::npos) return std::string();
  // A run of slashes counts as one separator: for "a//b" the slash found is at 2, the loop steps
  // back to 1, and the result is "a".
  size_t parent_end = last_separator;
  while (parent_end > 0 && url[parent_end - 1] == '/') --parent_end;
  // Nothing but slashes stood before the name, as in "//c.scss", where parent_end goes from 1 to
  // 0.
  if (parent_end == 0) return std::string("/");
  return std::string(url.substr(0, parent_end));
}

}  // namespace corvane
