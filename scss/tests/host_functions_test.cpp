// The asset functions through the whole process, against a host that answers each
// function-call request as it arrives.
#include <gtest/gtest.h>

#include <functional>

#include "child_process.h"
#include "client_protocol.h"
#include "host_functions.h"
#include "scripted_host.h"

namespace corvane::host_functions_test {
namespace {

using client::ClientCompileRequest;
using client::ClientCompileResponse;
using client::ClientFunctionCall;
using client::encode_client_frame;

using Argument = ClientFunctionCall::Argument;

Argument sent_text(std::string text) { return Argument{true, std::move(text), true}; }

// What the process asked and answered in one run.
struct HostRun {
  std::vector<ClientFunctionCall> calls;
  std::vector<uint64_t> call_compilation_ids;
  std::vector<std::pair<uint64_t, ClientCompileResponse>> responses;
  std::string log;
  int status = -1;
};

// Gives the frames the host writes in answer to a call that came under `compilation_id`.
using AnswerFn = std::function<std::string(const ClientFunctionCall& call, uint64_t compilation_id)>;

// Answers every call with the unquoted text "<name>:<argument texts joined by ','>".
std::string echo_answer(const ClientFunctionCall& call, uint64_t compilation_id) {
  std::string text = call.name + ":";
  for (size_t i = 0; i < call.arguments.size(); ++i) text += (i ? "," : "") + call.arguments[i].text;
  return encode_client_frame(compilation_id,
                             client::encode_function_call_success(call.id, client::encode_string_value(text, false)));
}

// Sends the frames, answers calls with `answer` until `responses` compile responses came,
// then closes the process's input.
HostRun run_with_host(const std::string& frames, const AnswerFn& answer, size_t responses = 1,
                      std::vector<std::string> args = {}) {
  HostRun run;
  scripted_host::ScriptedRun scripted = scripted_host::run_scripted_host(
      frames,
      [&](client::ClientOutbound& message, uint64_t compilation_id) -> std::string {
        if (message.case_number != client::ClientOutbound::kFunctionCallRequest) return "";
        run.calls.push_back(message.function_call);
        run.call_compilation_ids.push_back(compilation_id);
        return answer(message.function_call, compilation_id);
      },
      responses, std::move(args));
  run.responses = std::move(scripted.responses);
  run.log = std::move(scripted.log);
  run.status = scripted.status;
  return run;
}

std::string compile_frame(uint64_t compilation_id, std::string source) {
  ClientCompileRequest request;
  request.source = std::move(source);
  return encode_client_frame(compilation_id, client::encode_compile_request(request));
}

TEST(HostFunctions, EachFunctionSendsItsWireNameUnderTheRequestsCompilationId) {
  std::string source = "a {\n";
  for (std::string_view name : kHostFunctionNames) source += "  b: " + std::string(name) + "(x);\n";
  source += "  c: asset-data-url(y);\n}\n";
  HostRun run = run_with_host(compile_frame(42, source), echo_answer);

  const char* wire_names[] = {"asset_path",      "asset_data_url", "asset_url",      "image_path",
                              "video_path",      "audio_path",     "image_url",      "video_url",
                              "audio_url",       "javascript_path", "stylesheet_path", "font_url",
                              "javascript_url",  "stylesheet_url", "asset_data_url"};
  ASSERT_EQ(run.calls.size(), std::size(wire_names)) << run.log;
  std::string css = "a {\n";
  for (size_t i = 0; i < run.calls.size(); ++i) {
    EXPECT_EQ(run.calls[i].name, wire_names[i]);
    EXPECT_EQ(run.call_compilation_ids[i], 42u);
    css += std::string(i + 1 < run.calls.size() ? "  b: " : "  c: ") + wire_names[i] +
           (i + 1 < run.calls.size() ? ":x;\n" : ":y;\n");
  }
  css += "}\n";
  ASSERT_EQ(run.responses.size(), 1u);
  EXPECT_EQ(run.responses[0].first, 42u);
  EXPECT_EQ(run.responses[0].second.css, css) << run.responses[0].second.message;
}

TEST(HostFunctions, PositionalArgumentsGoUnquotedAsQuotedTexts) {
  struct Case {
    const char* call;
    std::vector<Argument> sent;
  };
  const Case cases[] = {
      {"asset-url()", {}},
      {"image-url(\"a.png\")", {sent_text("a.png")}},
      {"font-url(a b, \"c d\")", {sent_text("a b"), sent_text("c d")}},
      {"image-path(null)", {sent_text("")}},
      {"audio-url((x \"y\" 'z'), 1px + 2px, 3/4)", {sent_text("x y z"), sent_text("3px"), sent_text("0.75")}},
      {"video-path(\"it's \\\"q\\\"\", #f00, 10%)", {sent_text("it's \"q\""), sent_text("#f00"), sent_text("10%")}},
      // Named arguments are not the host's.
      {"video-url($named: 1)", {}},
      {"javascript-url(1, $named: 2)", {sent_text("1")}},
  };
  std::string source = "a {\n";
  for (const Case& c : cases) source += "  b: " + std::string(c.call) + ";\n";
  source += "}\n";
  HostRun run = run_with_host(compile_frame(1, source), echo_answer);
  ASSERT_EQ(run.calls.size(), std::size(cases)) << run.log;
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(run.calls[i].arguments, cases[i].sent) << cases[i].call;
  }
  ASSERT_EQ(run.responses.size(), 1u);
  EXPECT_EQ(run.responses[0].second.result, ClientCompileResponse::kSuccess) << run.responses[0].second.message;
}

TEST(HostFunctions, TheAnswerIsTheResult) {
  // The answer is a Sass string: quoted or not as the host says, and usable as a value.
  AnswerFn answer = [](const ClientFunctionCall& call, uint64_t compilation_id) {
    const bool quoted = call.name == "image_url";
    return encode_client_frame(compilation_id, client::encode_function_call_success(
                                                   call.id, client::encode_string_value("/img/a b.png", quoted)));
  };
  HostRun run = run_with_host(compile_frame(1,
                                            "a {\n"
                                            "  b: image-url(a);\n"
                                            "  c: image-path(a);\n"
                                            "  d: str-length(image-url(a)) + 1;\n"
                                            "  e: url(image-url(a));\n"
                                            "}\n"),
                              answer);
  ASSERT_EQ(run.responses.size(), 1u);
  EXPECT_EQ(run.responses[0].second.css,
            "a {\n"
            "  b: \"/img/a b.png\";\n"
            "  c: /img/a b.png;\n"
            "  d: 13;\n"
            "  e: url(\"/img/a b.png\");\n"
            "}\n")
      << run.responses[0].second.message;
}

TEST(HostFunctions, AnswersTheCallCannotUseFailTheCompilation) {
  struct Case {
    const char* name;
    std::function<std::string(uint32_t id)> response;
    const char* message;
  };
  const Case cases[] = {
      {"host error", [](uint32_t id) { return client::encode_function_call_error(id, "no such asset: x"); },
       "no such asset: x"},
      {"a number", [](uint32_t id) { return client::encode_function_call_success(id, client::encode_number_value(3)); },
       "The host's answer to font-url() is not a string."},
      {"a value without a case", [](uint32_t id) { return client::encode_function_call_success(id, ""); },
       "The host's answer to font-url() is not a string."},
      {"no result", [](uint32_t id) { return client::encode_function_call_without_result(id); },
       "The host's answer to font-url() has no result."},
  };
  for (const Case& c : cases) {
    AnswerFn answer = [&](const ClientFunctionCall& call, uint64_t compilation_id) {
      return encode_client_frame(compilation_id, c.response(call.id));
    };
    // The second call is never made: the first error ends the compilation.
    HostRun run = run_with_host(compile_frame(6, "a {\n  b: font-url(\"x\", 1);\n  c: font-url(y);\n}\n"), answer);
    EXPECT_EQ(run.calls.size(), 1u) << c.name;
    ASSERT_EQ(run.responses.size(), 1u) << c.name << run.log;
    EXPECT_EQ(run.responses[0].first, 6u);
    const ClientCompileResponse& response = run.responses[0].second;
    ASSERT_EQ(response.result, ClientCompileResponse::kFailure) << c.name;
    EXPECT_EQ(response.message, std::string("Error: ") + c.message +
                                    "\n"
                                    "  \u2577\n"
                                    "2 \u2502   b: font-url(\"x\", 1);\n"
                                    "  \u2502      ^^^^^^^^^^^^^^^^\n"
                                    "  \u2575\n"
                                    "./stdin:2:6\n")
        << c.name;
  }
}

TEST(HostFunctions, AnArgumentWithoutACssFormFailsTheCallBeforeAnythingIsSent) {
  HostRun run = run_with_host(compile_frame(1, "a {\n  b: asset-path((k: v), \"x\");\n}\n"), echo_answer);
  EXPECT_TRUE(run.calls.empty());
  ASSERT_EQ(run.responses.size(), 1u);
  const ClientCompileResponse& response = run.responses[0].second;
  ASSERT_EQ(response.result, ClientCompileResponse::kFailure);
  EXPECT_EQ(response.message.rfind("Error: (k: v) isn't a valid CSS value.\n", 0), 0u) << response.message;
  // Both records at the default level.
  EXPECT_NE(run.log.find("[corvane::compiler] Failed to inspect arg\n"), std::string::npos) << run.log;
  EXPECT_NE(run.log.find("[corvane::compiler] Error: (k: v) isn't a valid CSS value."), std::string::npos) << run.log;
}

TEST(HostFunctions, OnlyTheAnswerToTheCallEndsTheWait) {
  // Before the answer the host sends: a stale answer with another id, the right id under
  // another compilation id, a version request and a second compile request. The stale
  // answers are dropped, the compile request is answered after the first one.
  AnswerFn answer = [](const ClientFunctionCall& call, uint64_t compilation_id) {
    auto success = [&](uint32_t id, const char* text) {
      return client::encode_function_call_success(id, client::encode_string_value(text, false));
    };
    if (compilation_id == 8) return encode_client_frame(8, success(call.id, "second"));
    return encode_client_frame(compilation_id, success(call.id + 1, "stale")) +
           encode_client_frame(compilation_id + 1, success(call.id, "other compilation")) +
           encode_client_frame(compilation_id, client::encode_version_request(3)) +
           compile_frame(8, "b { c: asset-url(); }") +
           encode_client_frame(compilation_id, success(call.id, "first"));
  };
  HostRun run = run_with_host(compile_frame(5, "a { b: asset-url(); }"), answer, 2);
  ASSERT_EQ(run.responses.size(), 2u) << run.log;
  EXPECT_EQ(run.responses[0].first, 5u);
  EXPECT_EQ(run.responses[0].second.css, "a {\n  b: first;\n}\n");
  EXPECT_EQ(run.responses[1].first, 8u);
  EXPECT_EQ(run.responses[1].second.css, "b {\n  c: second;\n}\n");
  EXPECT_EQ(run.call_compilation_ids, (std::vector<uint64_t>{5, 8}));
}

TEST(HostFunctions, ALostRequestOrAnswerEndsTheProcess) {
  // The input ends while the call waits.
  HostRun run = run_with_host(compile_frame(1, "a { b: asset-url(); }"),
                              [](const ClientFunctionCall&, uint64_t) { return std::string(); }, 0);
  EXPECT_EQ(run.calls.size(), 1u);
  EXPECT_TRUE(run.responses.empty());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.log, "Failed to read message: WireError(UnexpectedEof)\n");

  // Nobody reads the request.
  client::ProcessResult broken =
      client::run_process(CORVANE_BINARY, {}, {}, compile_frame(1, "a { b: asset-url(); }"), /*broken_stdout=*/true);
  EXPECT_EQ(broken.status, 1);
  EXPECT_EQ(broken.err, "Failed to write message: Os { code: 32, kind: BrokenPipe, message: \"Broken pipe\" }\n");
}

TEST(HostFunctions, LogRecords) {
  AnswerFn answer = [](const ClientFunctionCall& call, uint64_t compilation_id) {
    return encode_client_frame(compilation_id, client::encode_function_call_success(
                                                   call.id, client::encode_string_value("u\"v", true)));
  };
  HostRun run = run_with_host(compile_frame(1, "a { b: image-url(\"p\", q r); }"), answer, 1, {"-l", "trace"});
  const char* expected[] = {
      "[corvane::compiler] function called\n",
      "[corvane::compiler] args ArgumentResult { positional: [",
      "[corvane::compiler] arg: p\n",
      "[corvane::compiler] arg: q r\n",
      "[corvane::compiler] event: FunctionCallResponse(FunctionCallResponse { id: ",
      "[corvane::compiler] Success: Value { value: Some(String(String { text: \"u\\\"v\", quoted: true, ",
  };
  size_t at = 0;
  for (const char* line : expected) {
    size_t found = run.log.find(line, at);
    ASSERT_NE(found, std::string::npos) << line << "\nin:\n" << run.log;
    at = found;
  }

  AnswerFn error = [](const ClientFunctionCall& call, uint64_t compilation_id) {
    return encode_client_frame(compilation_id, client::encode_function_call_error(call.id, "bad \"x\"\n"));
  };
  run = run_with_host(compile_frame(1, "a { b: image-url(); }"), error);
  EXPECT_EQ(run.log.rfind("[\x1b[31mERROR\x1b[0m][corvane::compiler] Error: \"bad \\\"x\\\"\\n\"\n", 0), 0u) << run.log;
}

}  // namespace
}  // namespace corvane::host_functions_test
