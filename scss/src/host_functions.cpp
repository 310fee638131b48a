/*
 * Makes the host's functions callable from a stylesheet. Registration binds each name to a callee
 * holding the wire name, the compilation id and a copy of the channel. A call turns its positional
 * arguments into strings, writes one function-call request and blocks in await_host_answer until
 * the response with the same ids arrives, which then becomes a value or a SassError. Failures go
 * two ways: a bad argument or an unusable answer fails the stylesheet, while a channel that cannot
 * be written or read ends the process.
 */
#include "host_functions.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "end_process.h"
#include "import/await_host_answer.h"
#include "import/host_channel.h"
#include "logging/log.h"
#include "protocol/debug_writer.h"
#include "protocol/outbound.h"
#include "tovin/debug_text.h"
#include "tovin/errors.h"
#include "tovin/host_functions.h"
#include "tovin/options.h"
#include "tovin/values.h"

namespace corvane {

namespace {

constexpr std::string_view kHostFnTarget = log_target::kCompiler;

// What one registered function needs to reach the host; shared by its calls, changed by none.
struct HostFunctionCallee {
  // A view, not a copy: it must point at text that outlives the callee, as the literals in
  // kHostFunctionNames do.
  std::string_view name;  // as registered, for messages
  std::string wire_name;
  uint64_t compilation_id;
  HostChannel channel;
};

std::string host_fn_replace_all(std::string_view name, char from, char to) {
  std::string out(name);
  std::replace(out.begin(), out.end(), from, to);
  return out;
}

// Each positional argument, unquoted, as CSS text. An argument without a CSS form fails the
// call: leaving it out would hand the host the later arguments in its place.
tovin::Status host_fn_collect_arguments(tovin::ArgumentResult& arguments, std::vector<protocol::Value>& out) {
  const size_t count = arguments.positional.size();
  out.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    std::optional<tovin::SpannedValue> argument = arguments.get_positional(i);
    tovin::Result<std::string> text =
        tovin::serialize_value(argument->value.unquote(), argument->span, tovin::StyleMode::Expanded);
    if (!text.ok()) {
      CORVANE_LOG(Error, kHostFnTarget, "Failed to inspect arg");
      CORVANE_LOG(Error, kHostFnTarget, text.error().text());
      // The first argument that fails ends the call. The caller collects the arguments before it
      // writes, so the host sees nothing of such a call.
      return std::move(text).take_error();
    }
    CORVANE_LOG(Info, kHostFnTarget, "arg: " + text.value());
    protocol::String string;
    string.text = std::move(text).take_value();
    // Set for every argument, whatever its type was: the number 10px reaches the host as the
    // quoted string "10px".
    string.quoted = true;
    out.emplace_back().set_string(std::move(string));
  }
  return {};
}

// The host's answer as the call's result: its string, or an error for the compilation.
tovin::Result<tovin::SassValue> host_fn_answer_value(const HostFunctionCallee& callee,
                                                     protocol::FunctionCallResponse& response,
                                                     tovin::SourceSpan span) {
  using protocol::FunctionCallResponse;
  switch (response.result.index()) {
    case FunctionCallResponse::kError: {
      std::string& message = std::get<FunctionCallResponse::kError>(response.result);
      CORVANE_LOG(Error, kHostFnTarget, [&] {
        std::string line = "Error: ";
        tovin::debug_quoted(line, message);
        return line;
      }());
      // The host's failure is the stylesheet's: the compilation stops with its message.
      return tovin::SassError::from_message(std::move(message), span);
    }
    case FunctionCallResponse::kSuccess: {
      protocol::Value& value = std::get<FunctionCallResponse::kSuccess>(response.result);
      CORVANE_LOG(Info, kHostFnTarget, [&] {
        std::string line = "Success: ";
        protocol::DebugWriter debug(line, /*pretty=*/false);
        protocol::write_debug(debug, value);
        return line;
      }());
      // Tested before the std::get below, which would throw on any other kind of value.
      if (value.value.index() != protocol::Value::kString) {
        return tovin::SassError::from_message(
            "The host's answer to " + std::string(callee.name) + "() is not a string.", span);
      }
      protocol::String& string = std::get<protocol::Value::kString>(value.value);
      // The host decides about the quotes: a string marked quoted prints with them, one that is
      // not prints bare.
      return tovin::SassValue::string(std::move(string.text),
                                      string.quoted ? tovin::QuoteKind::Quoted : tovin::QuoteKind::None);
    }
    // Leaves the switch for the error below, so an answer without a result fails the call instead
    // of passing for an empty string.
    case FunctionCallResponse::kNoResult: break;
  }
  return tovin::SassError::from_message("The host's answer to " + std::string(callee.name) + "() has no result.",
                                        span);
}

// One round trip per call: no answer is remembered, so a second call with the same arguments asks
// the host again.
tovin::Result<tovin::SassValue> call_host_function(HostFunctionCallee& callee, tovin::ArgumentResult arguments) {
  CORVANE_LOG(Trace, kHostFnTarget, "function called");
  CORVANE_LOG(Trace, kHostFnTarget, [&] {
    std::string line = "args ";
    arguments.write_debug(line);
    return line;
  }());

  protocol::OutboundMessage out;
  protocol::FunctionCallRequest& request = out.message.emplace<protocol::OutboundMessage::kFunctionCallRequest>();
  request.id = callee.channel.next_id();
  request.identifier.emplace<protocol::FunctionCallRequest::kName>(callee.wire_name);
  TOVIN_TRY(host_fn_collect_arguments(arguments, request.arguments));
  // Named arguments have no place in the request.

  const uint32_t request_id = request.id;
  // The write takes the whole message, and `request` refers into it; that is why the id was copied
  // out first.
  if (HostStatus sent = callee.channel.write(std::move(out), callee.compilation_id); !sent.ok()) {
    end_process_on_host_error("Failed to write message", sent.error());
  }
  HostResult<InboundEvent> answer =
      await_host_answer(callee.channel, {callee.compilation_id, request_id, AwaitingCall::kFunctionCall});
  // The next lines use the answer without another check, so they count on this call not returning.
  if (!answer.ok()) end_process_on_host_error("Failed to read message", answer.error());

  // The get always finds its alternative: await_host_answer returns only an event of the kind that
  // belongs to kFunctionCall.
  auto& response = std::get<InboundEvent::kFunctionCallResponse>(answer.value().message);
  return host_fn_answer_value(callee, response, arguments.span);
}

// A registered function's callee, which every call of it shares.
struct HostFunctionState : tovin::RcObject {
  explicit HostFunctionState(HostFunctionCallee c) : callee(std::move(c)) {}
  HostFunctionCallee callee;
};

// Fits call_host_function to the signature that BuiltinFn::with_state is given. The context goes
// unused because the state carries all that a call needs.
tovin::Result<tovin::SassValue> call_host_function_state(HostFunctionState& state, tovin::ArgumentResult&& arguments,
                                                         tovin::BuiltinContext&) {
  return call_host_function(state.callee, std::move(arguments));
}

}  // namespace

std::string host_function_wire_name(std::string_view name) { return host_fn_replace_all(name, '-', '_'); }

std::string host_function_lookup_name(std::string_view name) { return host_fn_replace_all(name, '_', '-'); }

// The channel's functions are copied into each callee, so the caller's channel object may go away
// afterwards. Whatever those functions hold by reference must still last as long as the registered
// functions can be called.
void register_host_functions(tovin::CompileOptions& options, uint64_t compilation_id, const HostChannel& channel) {
  for (std::string_view name : kHostFunctionNames) {
    // One name has three spellings here: "asset-data_url" stays as it is for messages, goes to the
    // host as "asset_data_url" and is registered as "asset-data-url".
    HostFunctionCallee callee{name, host_function_wire_name(name), compilation_id, channel};
    tovin::BuiltinFn body = tovin::BuiltinFn::with_state<HostFunctionState, call_host_function_state>(
        tovin::Rc<HostFunctionState>::make(std::move(callee)));
    options.set_custom_function(host_function_lookup_name(name), tovin::Builtin::make(std::move(body)));
  }
}

void register_host_functions(tovin::CompileOptions& options, uint64_t compilation_id) {
  register_host_functions(options, compilation_id, HostChannel::standard_streams());
}

}  // namespace corvane
