// Compile requests through the whole process, framed and read back by the protocol client.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "client.h"
#include "client_protocol.h"
#include "process_runner.h"

namespace corvane {
namespace {

using client::ClientCompileRequest;
using client::ClientCompileResponse;
using client::ClientImporter;
using client::compile_through_process;
using process_test::run_corvane;

constexpr const char* kErrorLine = "[\x1b[31mERROR\x1b[0m][corvane::compiler] ";

ClientCompileRequest string_request(std::string source) {
  ClientCompileRequest request;
  request.source = std::move(source);
  return request;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(CompileRequest, ParseErrorGivesTheWholeFormattedText) {
  // Parsed as SCSS whatever syntax the input names.
  ClientCompileRequest request = string_request("a {\n  b: ;\n}\n");
  request.syntax = 1;  // INDENTED
  auto outcome = compile_through_process(CORVANE_BINARY, {}, request, 42);
  ASSERT_TRUE(outcome.answered);
  EXPECT_EQ(outcome.compilation_id, 42u);
  const std::string text =
      "Error: Expected expression.\n"
      "  \u2577\n"
      "2 \u2502   b: ;\n"
      "  \u2502     ^^\n"
      "  \u2575\n"
      "./stdin:2:5\n";
  EXPECT_EQ(outcome.response.result, ClientCompileResponse::kFailure);
  EXPECT_EQ(outcome.response.message, text);
  EXPECT_TRUE(outcome.response.loaded_urls.empty());
  // Visible at the default level: the two records, the first "tovin failed".
  EXPECT_EQ(outcome.log, std::string(kErrorLine) + "tovin failed\n" + kErrorLine + text + "\n");
}

TEST(CompileRequest, RequestsWithoutAStringInputOrWithAFileImporterFail) {
  struct Case {
    const char* name;
    ClientCompileRequest request;
    const char* message;
  };
  ClientCompileRequest path_input;
  path_input.input = ClientCompileRequest::kPath;
  path_input.path = "/tmp/a.scss";
  ClientCompileRequest no_input;
  no_input.input = ClientCompileRequest::kNoInput;
  ClientCompileRequest own_file_importer = string_request("a {");
  own_file_importer.importer = ClientImporter::file(3);
  ClientCompileRequest listed_file_importer = string_request("a {");
  listed_file_importer.importers = {ClientImporter::remote(1), ClientImporter::file(2)};
  const Case cases[] = {
      {"path input", path_input, "file input is not implemented"},
      {"no input", no_input, "compile request has no input"},
      {"the input's own importer", own_file_importer, "not implemented"},
      {"a listed importer", listed_file_importer, "not implemented"},
  };
  for (const Case& c : cases) {
    auto outcome = compile_through_process(CORVANE_BINARY, {"-l", "info"}, c.request, 9);
    ASSERT_TRUE(outcome.answered) << c.name;
    EXPECT_EQ(outcome.compilation_id, 9u) << c.name;
    EXPECT_EQ(outcome.response.result, ClientCompileResponse::kFailure) << c.name;
    EXPECT_EQ(outcome.response.message, c.message) << c.name;
    // Nothing is compiled.
    EXPECT_EQ(outcome.log.find("Starting tovin"), std::string::npos) << c.name << outcome.log;
    EXPECT_NE(outcome.log.find("Compiler request complete"), std::string::npos) << c.name;
  }
}

TEST(CompileRequest, EachRequestOfOneProcessIsAnsweredUnderItsIdAndOthersAreDropped) {
  auto compile = [](const char* source) {
    return client::encode_compile_request(string_request(source));
  };
  std::string input = client::encode_client_frame(3, compile("a {")) +
                      client::encode_client_frame(5, client::encode_version_request(1)) +
                      client::encode_client_frame(1, compile("b {")) +
                      client::encode_client_frame(uint64_t{1} << 40, compile("c {"));
  auto r = run_corvane({}, {}, input);
  EXPECT_EQ(r.status, 1);
  std::vector<client::ClientFrame> frames;
  ASSERT_TRUE(client::split_client_frames(r.out, frames));
  ASSERT_EQ(frames.size(), 3u);  // the version request got no answer
  const uint64_t ids[] = {3, 1, uint64_t{1} << 40};
  const char* lines[] = {"1 \u2502 a {\n", "1 \u2502 b {\n", "1 \u2502 c {\n"};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(frames[i].compilation_id, ids[i]);
    auto message = client::decode_outbound(frames[i].body);
    ASSERT_TRUE(message);
    ASSERT_EQ(message->case_number, 2u);
    EXPECT_NE(message->compile_response.message.find(lines[i]), std::string::npos) << message->compile_response.message;
  }
}

TEST(CompileRequest, ImportersOfTheRequestAreAskedInOrder) {
  // The string input's own importer comes first, then the listed ones; "stdin" is
  // canonicalized through them until one answers, and an entry without a case is skipped.
  ClientCompileRequest request = string_request("a {");
  request.url = "/styles/main.scss";
  request.importer = ClientImporter::at_path("/styles");
  request.importers = {ClientImporter::empty(), ClientImporter::remote(4)};
  // Only logged, at trace level.
  request.global_functions = {"theme($key)", "rem()"};
  auto outcome = compile_through_process(CORVANE_BINARY, {"-l", "trace"}, request);
  ASSERT_TRUE(outcome.answered);
  const char* expected[] = {
      "[corvane::compiler] [\"theme($key)\", \"rem()\"]\n",
      "] Starting tovin\n",
      "] Canonicalizing path: \"stdin\"\n",
      "] Importer[0] result: Err(Custom { kind: InvalidInput, error: \"Invalid URI\" })\n",
      // The remote importer answers "stdin" with the parent path, without asking the host.
      "[corvane::import::remote] canonicalize: \"stdin\"\n",
      "[corvane::import::remote] \"stdin\" encountered returning: \"/styles\"\n",
      "] Importer[1] result: Ok(\"/styles\")\n",
      "] tovin failed\n",
  };
  size_t at = 0;
  for (const char* line : expected) {
    size_t found = outcome.log.find(line, at);
    ASSERT_NE(found, std::string::npos) << line << "\nin:\n" << outcome.log;
    at = found;
  }
  EXPECT_EQ(outcome.log.find("Importer[2]"), std::string::npos);
  EXPECT_EQ(outcome.log.find("No Importer"), std::string::npos);
}

TEST(CompileRequest, WithoutAnImporterItWarnsAndStillCompiles) {
  auto outcome = compile_through_process(CORVANE_BINARY, {"-l", "warn"}, string_request("a {"));
  ASSERT_TRUE(outcome.answered);
  EXPECT_EQ(outcome.log.rfind("[\x1b[33mWARN\x1b[0m][corvane::compiler] No Importer\n", 0), 0u) << outcome.log;
  EXPECT_EQ(outcome.response.result, ClientCompileResponse::kFailure);
  EXPECT_EQ(outcome.response.message.rfind("Error: expected \"}\".", 0), 0u);
}

// @warn and @debug write on the process's standard error, beside the log; a @warn reached
// three times is written once.
TEST(CompileRequest, WarnAndDebugGoToStandardError) {
  auto outcome = compile_through_process(
      CORVANE_BINARY, {}, string_request("@each $i in 1 2 3 {\n  @warn \"w#{$i}\";\n}\n@debug 1 + 1;\na { b: c; }\n"));
  ASSERT_TRUE(outcome.answered);
  ASSERT_EQ(outcome.response.result, ClientCompileResponse::kSuccess) << outcome.response.message;
  EXPECT_EQ(outcome.response.css, "a {\n  b: c;\n}\n");
  EXPECT_EQ(outcome.log, "Warning: \"w1\"\n    ./stdin:2:9\nstdin:4 DEBUG: 2\n");
}

// Every `name.scss` of the fixtures directory compiles to `name.css` (an empty file: an
// empty success).
TEST(CompileRequest, Fixtures) {
  DIR* dir = opendir(CORVANE_FIXTURE_DIR);
  ASSERT_NE(dir, nullptr);
  std::vector<std::string> names;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name.size() > 5 && name.substr(name.size() - 5) == ".scss") names.push_back(name.substr(0, name.size() - 5));
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    std::string path = std::string(CORVANE_FIXTURE_DIR) + "/" + name;
    ClientCompileRequest request = client::request_for_file(path + ".scss", read_file(path + ".scss"));
    // Options that the process ignores: still expanded CSS from SCSS, and no charset.
    request.style = 1;   // COMPRESSED
    request.syntax = 2;  // CSS
    auto outcome = compile_through_process(CORVANE_BINARY, {}, request);
    ASSERT_TRUE(outcome.answered) << name;
    ASSERT_EQ(outcome.response.result, ClientCompileResponse::kSuccess) << name << "\n" << outcome.response.message;
    EXPECT_EQ(outcome.response.css, read_file(path + ".css")) << name;
  }
}

TEST(CompileRequest, ClientProgramPrintsTheCssOrTheError) {
  std::string sample = std::string(CORVANE_FIXTURE_DIR) + "/sample.scss";
  auto ok = client::run_process(CORVANE_CLIENT_BINARY, {sample}, {}, "");
  auto failed = client::run_process(CORVANE_CLIENT_BINARY, {}, {}, "a {");
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(failed.out, "");
  EXPECT_NE(failed.err.find("Error: expected \"}\".\n"), std::string::npos) << failed.err;
  EXPECT_EQ(failed.err.find("UnexpectedEof"), std::string::npos) << failed.err;
  EXPECT_EQ(ok.status, 0) << ok.err;
  EXPECT_EQ(ok.out, read_file(std::string(CORVANE_FIXTURE_DIR) + "/sample.css"));
}

}  // namespace
}  // namespace corvane
