#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "compiler.h"
#include "frame_writer.h"
#include "host_functions.h"
#include "logging/log.h"
#include "protocol/inbound.h"
#include "protocol/outbound.h"
#include "request_queue.h"
#include "tovin/host_functions.h"
#include "tovin/options.h"

namespace corvane {
namespace {

TEST(CompileDriver, InputParentPath) {
  struct Case {
    const char* url;
    std::optional<std::string> parent;
  };
  const Case cases[] = {
      {"a/b/c.scss", "a/b"}, {"a/b/", "a"},        {"c.scss", ""},   {"/c.scss", "/"},
      {"", std::nullopt},    {"/", std::nullopt},  {"//", std::nullopt},
      {"a//b", "a"},         {"/a/b//", "/a"},     {"//c.scss", "/"},
      {"file:///x/y.scss", "file:///x"},
  };
  for (const Case& c : cases) EXPECT_EQ(input_parent_path(c.url), c.parent) << c.url;
}

// A script of frames for the request loop, and what it answered.
struct LoopScript {
  static inline std::vector<std::pair<InboundEvent, uint64_t>> frames;
  static inline std::vector<uint64_t> answered;

  static HostResult<std::pair<InboundEvent, uint64_t>> read() {
    if (frames.empty()) return HostError::message("end");
    auto next = std::move(frames.front());
    frames.erase(frames.begin());
    return next;
  }
  // Request 2 stands for a compile that waits for the host and meanwhile receives request 3.
  static HostStatus handle(protocol::CompileRequest, uint64_t id) {
    answered.push_back(id);
    if (id == 2) defer_compile_request(protocol::CompileRequest(), 3);
    return {};
  }
  static std::pair<InboundEvent, uint64_t> compile(uint64_t id) { return {InboundEvent{protocol::CompileRequest()}, id}; }
};

TEST(CompileDriver, RequestsThatArriveDuringACallBackAreAnsweredBeforeTheNextFrame) {
  defer_compile_request(protocol::CompileRequest(), 1);
  LoopScript::frames.clear();
  LoopScript::frames.push_back(LoopScript::compile(2));
  LoopScript::frames.push_back({InboundEvent{protocol::VersionRequest()}, 9});
  LoopScript::frames.push_back(LoopScript::compile(4));
  LoopScript::answered.clear();
  HostStatus ended = run_request_loop(&LoopScript::read, &LoopScript::handle);
  ASSERT_FALSE(ended.ok());
  EXPECT_EQ(ended.error().text(), "end");
  EXPECT_EQ(LoopScript::answered, (std::vector<uint64_t>{1, 2, 3, 4}));
  QueuedCompileRequest left;
  EXPECT_FALSE(take_deferred_compile_request(left));
}

protocol::CompileRequest protocol_string_request(std::string source) {
  protocol::CompileRequest request;
  request.input.emplace<protocol::CompileRequest::kString>().source = std::move(source);
  return request;
}

// The request loop with responses answered under a small frame limit, kept instead of written.
struct SmallFrameScript {
  static constexpr uint64_t kMaxBody = 200;
  static inline std::vector<std::pair<InboundEvent, uint64_t>> frames;
  static inline std::vector<protocol::OutboundMessage> answers;

  static HostResult<std::pair<InboundEvent, uint64_t>> read() {
    if (frames.empty()) return HostError::message("end");
    auto next = std::move(frames.front());
    frames.erase(frames.begin());
    return next;
  }
  static HostStatus handle(protocol::CompileRequest request, uint64_t id) {
    answers.push_back(answer_compile_request(std::move(request), id, kMaxBody));
    return {};
  }
};

const protocol::CompileResponse& compile_response(const protocol::OutboundMessage& message) {
  return std::get<protocol::OutboundMessage::kCompileResponse>(message.message);
}

TEST(CompileDriver, AResponseTooLargeForItsFrameFailsAndTheNextRequestIsAnswered) {
  // Some 330 bytes of CSS, then a small stylesheet.
  SmallFrameScript::frames.clear();
  SmallFrameScript::frames.push_back({InboundEvent{protocol_string_request("a { @for $i from 1 through 40 { b: c; } }")}, 1});
  SmallFrameScript::frames.push_back({InboundEvent{protocol_string_request("a { b: c; }")}, 2});
  SmallFrameScript::answers.clear();
  install_logger(LogLevel::Error);
  testing::internal::CaptureStderr();
  HostStatus ended = run_request_loop(&SmallFrameScript::read, &SmallFrameScript::handle);
  const std::string log = testing::internal::GetCapturedStderr();
  install_logger(LogLevel::Off);
  ASSERT_FALSE(ended.ok());
  EXPECT_EQ(ended.error().text(), "end");
  ASSERT_EQ(SmallFrameScript::answers.size(), 2u);

  const char* too_large = "Output too large: the compile response would take more than 200 bytes.";
  const protocol::CompileResponse& failed = compile_response(SmallFrameScript::answers[0]);
  ASSERT_EQ(failed.result.index(), protocol::CompileResponse::kFailure);
  EXPECT_EQ(std::get<protocol::CompileResponse::kFailure>(failed.result).message, too_large);
  EXPECT_TRUE(fits_in_frame(SmallFrameScript::answers[0], SmallFrameScript::kMaxBody));
  EXPECT_EQ(log, std::string("[\x1b[31mERROR\x1b[0m][corvane::compiler] ") + too_large + "\n");

  const protocol::CompileResponse& next = compile_response(SmallFrameScript::answers[1]);
  ASSERT_EQ(next.result.index(), protocol::CompileResponse::kSuccess);
  EXPECT_EQ(std::get<protocol::CompileResponse::kSuccess>(next.result).css, "a {\n  b: c;\n}\n");
}

TEST(CompileDriver, AResponseOfTheFramesLimitExactlyIsKept) {
  const protocol::OutboundMessage answer = answer_compile_request(protocol_string_request("a { b: c; }"), 1);
  const uint64_t size = protocol::compute_size(answer);
  EXPECT_TRUE(fits_in_frame(answer, size));
  EXPECT_FALSE(fits_in_frame(answer, size - 1));
  auto result_case = [](const protocol::OutboundMessage& message) { return compile_response(message).result.index(); };
  EXPECT_EQ(result_case(answer_compile_request(protocol_string_request("a { b: c; }"), 1, size)),
            protocol::CompileResponse::kSuccess);
  EXPECT_EQ(result_case(answer_compile_request(protocol_string_request("a { b: c; }"), 1, size - 1)),
            protocol::CompileResponse::kFailure);
}

TEST(CompileDriver, EveryRequestRegistersTheHostFunctionsUnderFreshIds) {
  tovin::CompileOptions first, second;
  register_host_functions(first, 1);
  register_host_functions(second, 2);
  ASSERT_EQ(first.custom_functions.size(), 14u);
  std::set<uint64_t> first_ids;
  uint64_t previous = 0;
  for (std::string_view name : kHostFunctionNames) {
    const tovin::Builtin* a = first.find_custom_function(host_function_lookup_name(name));
    const tovin::Builtin* b = second.find_custom_function(host_function_lookup_name(name));
    ASSERT_TRUE(a && b) << name;
    // In the order of the table.
    if (name != kHostFunctionNames.front()) {
      EXPECT_EQ(a->id, previous + 1) << name;
    }
    previous = a->id;
    first_ids.insert(a->id);
  }
  for (std::string_view name : kHostFunctionNames) {
    EXPECT_GT(second.find_custom_function(host_function_lookup_name(name))->id, *first_ids.rbegin());
  }
}

}  // namespace
}  // namespace corvane
