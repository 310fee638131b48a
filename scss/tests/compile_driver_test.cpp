#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "compiler.h"
#include "host_functions.h"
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
