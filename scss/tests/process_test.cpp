#include <gtest/gtest.h>

#include <vector>

#include "byte_stream.h"
#include "client_protocol.h"
#include "frame_reader.h"
#include "process_runner.h"
#include "wire_builder.h"

namespace corvane::process_test {
namespace {

using process_test::run_corvane;
using wire_test::bytes;
using wire_test::bytes_field;
using wire_test::frame;
using wire_test::varint_field;

// Serves a string as a ByteSource so that captured stdout can be read back with FrameReader.
class StringSource final : public ByteSource {
 public:
  explicit StringSource(std::string data) : data_(std::move(data)) {}
  Chunk read(char* buffer, size_t capacity) override {
    // copy stops at the end of the string, so pos_ never passes it, and a read at the end returns
    // a size of 0.
    size_t n = data_.copy(buffer, capacity, pos_);
    pos_ += n;
    return Chunk{n, 0};
  }

 private:
  std::string data_;
  size_t pos_ = 0;
};

// A source that fails to parse, so that its answer does not change as the compiler grows.
const std::string kCompileRequest = bytes_field(2, bytes_field(2, bytes_field(1, "a {")));
const std::string kVersionRequest = bytes_field(7, varint_field(1, 1));

constexpr const char* kParseError =
    "Error: expected \"}\".\n"
    "  \u2577\n"
    "1 \u2502 a {\n"
    "  \u2502   ^\n"
    "  \u2575\n"
    "./stdin:1:3\n";

// The whole frame that answers kCompileRequest: a compile response (2) holding a failure (3)
// with only its message (1).
std::string parse_error_response(uint64_t compilation_id) {
  return frame(compilation_id, bytes_field(2, bytes_field(3, bytes_field(1, kParseError))));
}

// Both error records of the failed compilation, at the default level.
std::string failure_log() {
  // kParseError already ends in a newline and the log record adds its own, so the second record is
  // followed by a blank line.
  return std::string("[\x1b[31mERROR\x1b[0m][corvane::compiler] tovin failed\n") +
         "[\x1b[31mERROR\x1b[0m][corvane::compiler] " + kParseError + "\n";
}

constexpr const char* kStartingUp = "[\x1b[32mINFO\x1b[0m][corvane] Starting up\n";

TEST(Process, AnswersEveryFrameOfOneWriteThenEndsAtEndOfInput) {
  // The version request in the middle yields no answer, so only ids 1 and 300 appear on stdout, in
  // the order sent.
  auto r = run_corvane({}, {}, frame(1, kCompileRequest) + frame(7, kVersionRequest) + frame(300, kCompileRequest));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, parse_error_response(1) + parse_error_response(300));
  // The default level is error: no "Starting up", but the failures' records.
  EXPECT_EQ(r.err, failure_log() + failure_log() + "Error: WireError(UnexpectedEof)\n");

  // The response frame echoes a compilation id of 2^63, which takes ten bytes.
  uint64_t big = uint64_t{1} << 63;
  r = run_corvane({}, {}, frame(big, kCompileRequest));
  EXPECT_EQ(r.out, parse_error_response(big));
  StringSource source(r.out);
  FrameReader reader(source);
  auto response = reader.read_frame();
  ASSERT_TRUE(response.ok());
  EXPECT_EQ(response.value().compilation_id, big);
}

TEST(Process, BadFramesEndTheProcess) {
  struct Case {
    const char* name;
    std::string input;
    std::string err;
  };
  // Lengths count the id: 01 00 is an id of 0 with no body, 00 leaves no room for an id, and 09
  // promises eight body bytes where one follows. The body 12 05 announces five bytes that are not
  // there. Nine FF and 01 make the varint 2^64 - 1.
  const Case cases[] = {
      {"nothing at all", "", "Error: WireError(UnexpectedEof)\n"},
      {"empty body", bytes({0x01, 0x00}), "Error: \"Unknown message type\"\n"},
      {"only an unknown field", frame(0, varint_field(9, 1)), "Error: \"Unknown message type\"\n"},
      {"length 0", bytes({0x00, 0x00}), "Error: WireError(TruncatedMessage)\n"},
      {"end inside the body", bytes({0x09, 0x01, 0x12}), "Error: Custom { kind: Other, error: \"failed to read whole buffer\" }\n"},
      {"body that is no message", frame(0, bytes({0x12, 0x05})), "Error: WireError(TruncatedMessage)\n"},
      {"huge length", bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00}),
       "Error: WireError(MessageTooLarge)\n"},
  };
  for (const Case& c : cases) {
    // A good frame goes first, so its answer on stdout shows that a later bad frame does not lose
    // earlier work.
    auto r = run_corvane({}, {}, frame(5, kCompileRequest) + c.input);
    EXPECT_EQ(r.status, 1) << c.name;
    EXPECT_EQ(r.out, parse_error_response(5)) << c.name;
    EXPECT_EQ(r.err, failure_log() + c.err) << c.name;
  }
}

TEST(Process, FailedWriteEndsTheProcess) {
  // SIGPIPE is ignored, so the write fails with EPIPE and the loop ends with it.
  auto r = run_corvane({}, {}, frame(1, kCompileRequest), /*broken_stdout=*/true);
  EXPECT_EQ(r.status, 1);
  // The compile finishes and logs before the answer is written, so its records stand ahead of the
  // pipe error.
  EXPECT_EQ(r.err, failure_log() + "Error: Os { code: 32, kind: BrokenPipe, message: \"Broken pipe\" }\n");
}

TEST(Process, LogLevels) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> env;
    bool starting_up;
    bool debug_lines;
  };
  // "warning" is not a level word, yet it looks like Warn here, since neither shows info or debug
  // lines.
  const Case cases[] = {
      {{"-l", "TRACE"}, {}, true, true},
      {{"--log-level", "Debug"}, {}, true, true},
      {{"--log-level=info"}, {"LOG_LEVEL=trace"}, true, false},  // the option wins
      {{}, {"LOG_LEVEL=Warn"}, false, false},
      {{}, {"LOG_LEVEL=warning"}, false, false},
  };
  for (const Case& c : cases) {
    auto r = run_corvane(c.args, c.env, frame(1, kVersionRequest));
    EXPECT_EQ(r.status, 1);
    // rfind with position 0 can match only at the very start, so this asks whether the line comes
    // first in stderr.
    EXPECT_EQ(r.err.rfind(kStartingUp, 0) == 0, c.starting_up) << r.err;
    EXPECT_EQ(r.err.find("\n    VersionRequest {\n        id: 1,\n") != std::string::npos, c.debug_lines) << r.err;
    EXPECT_EQ(r.err.find("Something other than compile request recived, ignoring\n") != std::string::npos,
              c.debug_lines)
        << r.err;
    EXPECT_EQ(r.out, "");  // a version request gets no answer
  }
}

TEST(Process, TraceLinesOfACompileRequest) {
  auto r = run_corvane({"-l", "trace"}, {}, frame(1, kCompileRequest));
  const char* expected[] = {
      kStartingUp,
      "[\x1b[36mTRACE\x1b[0m][corvane::buf_io] Message read from stdin\n",
      "[\x1b[35mDEBUG\x1b[0m][corvane::buf_io] Message Type: CompileRequest(\n    CompileRequest {\n",
      "[\x1b[32mINFO\x1b[0m][corvane::compiler] Starting Compile\n",
      "[\x1b[36mTRACE\x1b[0m][corvane::compiler] []\n",
      "[\x1b[33mWARN\x1b[0m][corvane::compiler] No Importer\n",
      "[\x1b[32mINFO\x1b[0m][corvane::compiler] Starting tovin\n",
      "[\x1b[35mDEBUG\x1b[0m][corvane::importer_registry] Canonicalizing path: \"stdin\"\n",
      "[\x1b[31mERROR\x1b[0m][corvane::compiler] tovin failed\n",
      "[\x1b[31mERROR\x1b[0m][corvane::compiler] Error: expected \"}\".\n",
      "[\x1b[36mTRACE\x1b[0m][corvane::buf_io] Message written to stdout\n",
      "[\x1b[32mINFO\x1b[0m][corvane::compiler] Compiler request complete\n",
      "Error: WireError(UnexpectedEof)\n",
  };
  // Each search starts after the start of the previous hit, so the records must come in this order
  // while other output may lie between them.
  size_t at = 0;
  for (const char* line : expected) {
    size_t found = r.err.find(line, at);
    ASSERT_NE(found, std::string::npos) << line << "\nin:\n" << r.err;
    at = found + 1;
  }
}

TEST(Process, CommandLine) {
  auto help = run_corvane({"--help"}, {}, "");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("-l,--log-level <LOG_LEVEL> [default: error]"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("-w,--wait <WAIT> [default: 0]"), std::string::npos) << help.out;
  EXPECT_EQ(help.out.find("Env"), std::string::npos) << help.out;
  EXPECT_EQ(run_corvane({"-h"}, {}, "").status, 0);

  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> env;
    int status;
  };
  // The wait is a plain decimal number that fits 64 unsigned bits: 2^64 - 1 is accepted and one
  // more is refused. WAIT from the environment is checked too. Runs with accepted values meet
  // empty input and so end with 1.
  const Case cases[] = {
      {{"-w", "5"}, {}, 1},  // accepted; the process then ends at the end of its input
      {{"--wait", "18446744073709551615"}, {}, 1},
      {{}, {"WAIT=7"}, 1},
      {{"-w", "-1"}, {}, 2},
      {{"-w", "1.5"}, {}, 2},
      {{"-w", "x"}, {}, 2},
      {{"-w", "18446744073709551616"}, {}, 2},
      {{"-w", "0x10"}, {}, 2},
      {{}, {"WAIT=x"}, 2},
      {{"-w"}, {}, 2},
      {{"--frobnicate"}, {}, 2},
      {{"positional"}, {}, 2},
  };
  for (const Case& c : cases) {
    auto r = run_corvane(c.args, c.env, "");
    EXPECT_EQ(r.status, c.status) << ::testing::PrintToString(c.args) << ::testing::PrintToString(c.env) << r.err;
    if (c.status == 2) {
      EXPECT_EQ(r.out, "");
    }
  }
}

TEST(Process, LargeSourceIsAnsweredWholeAndTheNextFrameAfterIt) {
  // A source of many pipe reads, non-ASCII text in it, and a frame behind it in the same
  // write: the source reaches the compile whole and the bytes after it stay for the next frame.
  std::string source, css;
  // Source and expected css grow together; the blank line goes between rules, so the first one has
  // none before it.
  for (int i = 0; i < 20000; ++i) {
    const std::string name = ".r" + std::to_string(i);
    source += name + " {b: \"\u00e9\"}\n";
    css += (i ? "\n\n" : "") + name + " {\n  b: \"\u00e9\";\n}";
  }
  css += '\n';
  client::ClientCompileRequest request;
  request.source = std::move(source);
  auto r = run_corvane({}, {}, frame(5, client::encode_compile_request(request)) + frame(6, kCompileRequest));
  std::vector<client::ClientFrame> frames;
  ASSERT_TRUE(client::split_client_frames(r.out, frames));
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].compilation_id, 5u);
  auto answer = client::decode_outbound(frames[0].body);
  ASSERT_TRUE(answer);
  ASSERT_EQ(answer->compile_response.result, client::ClientCompileResponse::kSuccess) << answer->compile_response.message;
  // Compared as a bool so that a failure does not print the whole css, hundreds of kilobytes long.
  EXPECT_TRUE(answer->compile_response.css == css);
  EXPECT_EQ(r.out.substr(r.out.size() - parse_error_response(6).size()), parse_error_response(6));
}

}  // namespace
}  // namespace corvane::process_test
