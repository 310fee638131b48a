// Stylesheets loaded through the host: the whole process driven by a scripted host that
// answers its canonicalize and import requests from a small tree of files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>

#include "child_process.h"
#include "client_protocol.h"
#include "scripted_host.h"

namespace corvane::remote_import_test {
namespace {

using client::ClientCompileRequest;
using client::ClientCompileResponse;
using client::ClientImportCall;
using client::ClientImporter;
using client::ClientOutbound;
using client::encode_client_frame;

constexpr uint32_t kImporterId = 7;
constexpr int32_t kScss = 0, kIndented = 1, kCss = 2;

struct HostFile {
  std::string contents;
  int32_t syntax = kScss;
};

// The host's files by canonical URL.
using HostTree = std::map<std::string, HostFile>;

// How the host resolves a URL: the URL itself, then with each extension, then as a partial.
std::optional<std::string> host_resolve(const HostTree& tree, const std::string& url) {
  const size_t slash = url.rfind('/');
  const std::string dir = slash == std::string::npos ? std::string() : url.substr(0, slash + 1);
  const std::string base = url.substr(dir.size());
  for (const std::string& prefix : {std::string(), std::string("_")}) {
    for (const char* extension : {"", ".scss", ".sass", ".css"}) {
      std::string candidate = dir + prefix + base + extension;
      if (tree.contains(candidate)) return candidate;
    }
  }
  return std::nullopt;
}

// One request of the process as the host saw it.
struct SeenCall {
  uint32_t case_number = 0;  // ClientOutbound::kCanonicalizeRequest or kImportRequest
  uint64_t compilation_id = 0;
  ClientImportCall call;

  // "canonicalize <url>" or "import <url>".
  std::string text() const {
    return (case_number == ClientOutbound::kImportRequest ? "import " : "canonicalize ") + call.url;
  }
};

// The frames the host writes in answer to one request.
using AnswerFn = std::function<std::string(const SeenCall& seen)>;

// Answers from the tree: a canonical URL or no result; the file's contents or no result.
AnswerFn answer_from(const HostTree& tree) {
  return [&tree](const SeenCall& seen) {
    const uint32_t id = seen.call.id;
    std::string body;
    if (seen.case_number == ClientOutbound::kCanonicalizeRequest) {
      std::optional<std::string> found = host_resolve(tree, seen.call.url);
      body = found ? client::encode_canonicalize_url(id, *found) : client::encode_canonicalize_without_result(id);
    } else {
      auto file = tree.find(seen.call.url);
      body = file != tree.end() ? client::encode_import_success(id, file->second.contents, file->second.syntax)
                                : client::encode_import_without_result(id);
    }
    return encode_client_frame(seen.compilation_id, body);
  };
}

struct HostRun {
  std::vector<SeenCall> calls;
  std::vector<std::pair<uint64_t, ClientCompileResponse>> responses;
  std::string log;
  int status = -1;

  std::vector<std::string> exchange() const {
    std::vector<std::string> out;
    for (const SeenCall& seen : calls) out.push_back(seen.text());
    return out;
  }
  // The CSS of the only response, or its failure message.
  std::string outcome() const {
    if (responses.size() != 1) return "<" + std::to_string(responses.size()) + " responses>";
    const ClientCompileResponse& r = responses[0].second;
    return r.result == ClientCompileResponse::kSuccess ? r.css : "failure: " + r.message;
  }
};

// Sends the frames, answers each request with `answer` until `responses` compile responses
// came, then closes the process's input.
HostRun run_with_host(const std::string& frames, const AnswerFn& answer, size_t responses = 1,
                      std::vector<std::string> args = {}) {
  HostRun run;
  scripted_host::ScriptedRun scripted = scripted_host::run_scripted_host(
      frames,
      [&](ClientOutbound& message, uint64_t compilation_id) -> std::string {
        if (message.case_number != ClientOutbound::kCanonicalizeRequest &&
            message.case_number != ClientOutbound::kImportRequest) {
          ADD_FAILURE() << "unexpected message case " << message.case_number;
          return "";
        }
        run.calls.push_back(SeenCall{message.case_number, compilation_id, message.import_call});
        return answer(run.calls.back());
      },
      responses, std::move(args));
  run.responses = std::move(scripted.responses);
  run.log = std::move(scripted.log);
  run.status = scripted.status;
  return run;
}

// A string input at `url` whose only importer is the host's.
ClientCompileRequest remote_request(std::string source, std::string url = "file:///proj/main.scss") {
  ClientCompileRequest request;
  request.source = std::move(source);
  request.url = std::move(url);
  request.importers = {ClientImporter::remote(kImporterId)};
  return request;
}

std::string compile_frame(uint64_t compilation_id, const ClientCompileRequest& request) {
  return encode_client_frame(compilation_id, client::encode_compile_request(request));
}

HostRun compile_with_tree(const HostTree& tree, std::string source, uint64_t compilation_id = 1) {
  return run_with_host(compile_frame(compilation_id, remote_request(std::move(source))), answer_from(tree));
}

using Lines = std::vector<std::string>;

// The lines that follow the message of an error located on line `number` (below 10) of a
// file: the line, the carets under it and the place.
std::string excerpt(int number, const std::string& line, const std::string& carets, const std::string& place) {
  return "  \u2577\n" + std::to_string(number) + " \u2502 " + line + "\n  \u2502 " + carets + "\n  \u2575\n" +
         place + "\n";
}

// The tree most tests load from.
HostTree library_tree() {
  return {
      {"file:///proj/lib/_a.scss", {"@use '../util/b';\na { x: b.$v; }\n"}},
      {"file:///proj/util/b.scss", {"$v: 1;\n"}},
      {"file:///proj/my%20dir/c.scss", {"c { d: e; }\n"}},
      {"custom:lib/m.scss", {"$v: 2;\n"}},
      {"file:///proj/imp/_i.scss", {"i { j: k; }\n"}},
  };
}

TEST(RemoteImport, UseAsksForEachUrlAndReadsTheCanonicalOne) {
  HostTree tree = library_tree();
  HostRun run = compile_with_tree(tree, "@use 'lib/a';\n@use 'util/b';\nc { y: b.$v; }\n", 42);
  EXPECT_EQ(run.outcome(), "a {\n  x: 1;\n}\n\nc {\n  y: 1;\n}\n");
  // The base of each canonical file: URL the host gave is its folder, which the importer
  // recorded, so the host is not asked for it. The URL as written is asked again for the
  // second @use; the module is the canonical URL that was read, so nothing more is asked.
  const Lines expected = {
      "canonicalize file:///proj/lib/a",  "import file:///proj/lib/_a.scss",
      "canonicalize file:///proj/util/b", "import file:///proj/util/b.scss",
      "canonicalize file:///proj/util/b", "import file:///proj/util/b.scss",
  };
  EXPECT_EQ(run.exchange(), expected);
  for (const SeenCall& seen : run.calls) {
    EXPECT_EQ(seen.compilation_id, 42u) << seen.text();
    EXPECT_EQ(seen.call.importer_id, kImporterId) << seen.text();
  }
  ASSERT_EQ(run.responses.size(), 1u);
  EXPECT_EQ(run.responses[0].first, 42u);
}

// What the importer asks the host for the URL a stylesheet wrote, by the form of the path the
// compiler joins from the input's URL and the written one.
TEST(RemoteImport, CanonicalizeClassifiesThePath) {
  struct Case {
    const char* name;
    const char* input_url;
    const char* source;
    Lines exchange;
    const char* css;  // or the start of the failure message
  };
  const Case cases[] = {
      // An absolute path is a file: URL, percent-encoded.
      {"absolute path",
       "file:///proj/main.scss",
       "@use '/proj/my dir/c';\n",
       {"canonicalize file:///proj/my%20dir/c", "import file:///proj/my%20dir/c.scss"},
       "c {\n  d: e;\n}\n"},
      // A relative path is no URL: nothing is asked, and the URL as written is read.
      {"relative path", "main.scss", "@use 'util/b';\n", {"import util/b"}, "failure: Error: File not found"},
      // A file: URL loses its host, empty segments, dot segments (encoded ones too) and a
      // trailing '/'.
      {"file: URL",
       "file://host/proj/x/%2e%2E//util/./main.scss",
       "@use 'b';\n",
       {"canonicalize file:///proj/util/b", "import file:///proj/util/b.scss"},
       ""},
      {"file: URL with a trailing slash",
       "file:///proj//main.scss",
       "@use 'util/b/' as b;\na { v: b.$v; }\n",
       {"canonicalize file:///proj/util/b", "import file:///proj/util/b.scss"},
       "a {\n  v: 1;\n}\n"},
      // Another scheme goes as written, and its answers are not cached: the parser's lookup of
      // the canonical URL goes to the host too.
      {"other scheme",
       "custom:lib/main.scss",
       "@use 'm';\na { v: m.$v; }\n",
       {"canonicalize custom:lib/m", "import custom:lib/m.scss", "canonicalize custom:lib/m.scss"},
       "a {\n  v: 2;\n}\n"},
  };
  const HostTree tree = library_tree();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HostRun run = run_with_host(compile_frame(1, remote_request(c.source, c.input_url)), answer_from(tree));
    EXPECT_EQ(run.exchange(), c.exchange);
    EXPECT_EQ(run.outcome().rfind(c.css, 0), 0u) << run.outcome();
  }
}

TEST(RemoteImport, ImportAsksWithFromImport) {
  HostRun run = compile_with_tree(library_tree(), "@import 'imp/i';\n");
  ASSERT_EQ(run.exchange(), (Lines{"canonicalize file:///proj/imp/i", "import file:///proj/imp/_i.scss"}));
  EXPECT_TRUE(run.calls[0].call.from_import);
  EXPECT_EQ(run.outcome(), "i {\n  j: k;\n}\n");
}

TEST(RemoteImport, ImportedContentsAreParsedByTheCanonicalUrlsExtension) {
  HostTree tree = {
      {"file:///proj/ind/x.sass", {"$w: 2px\na\n  b: $w * 2\n", kIndented}},
      {"file:///proj/css/y.css", {"p { q: r; }\n", kCss}},
      {"file:///proj/scss/_z.scss", {"s { t: 1 + 1; }\n", kScss}},
  };
  HostRun run = compile_with_tree(tree, "@use 'ind/x';\n@use 'css/y';\n@import 'scss/z';\n");
  EXPECT_EQ(run.outcome(), "a {\n  b: 4px;\n}\n\np {\n  q: r;\n}\n\ns {\n  t: 2;\n}\n");
}

// While it waits, the process skips answers under other compilation ids, answers to other
// requests and messages of other kinds; a compile request read meanwhile is answered after.
TEST(RemoteImport, WaitsForItsOwnAnswerAndAnswersQueuedRequestsAfterwards) {
  const HostTree tree = library_tree();
  const AnswerFn from_tree = answer_from(tree);
  // Two compile requests arrive during the first call-back, one during the second.
  auto queued = [](const char* source) {
    ClientCompileRequest request;
    request.source = source;
    return request;
  };
  size_t answered = 0;
  AnswerFn noisy = [&](const SeenCall& seen) {
    const uint32_t other_id = seen.call.id + 1;
    const bool canonicalize = seen.case_number == ClientOutbound::kCanonicalizeRequest;
    // A wrong answer of the awaited kind, and one of the other kind.
    std::string wrong = canonicalize ? client::encode_canonicalize_url(seen.call.id, "file:///wrong/w.scss")
                                     : client::encode_import_success(seen.call.id, "w { x: y; }");
    std::string wrong_late = canonicalize ? client::encode_canonicalize_url(other_id, "file:///wrong/w.scss")
                                          : client::encode_import_success(other_id, "w { x: y; }");
    std::string other_kind = canonicalize ? client::encode_import_success(seen.call.id, "w { x: y; }")
                                          : client::encode_canonicalize_url(seen.call.id, "file:///wrong/w.scss");
    std::string frames =
        encode_client_frame(seen.compilation_id + 1, wrong) + encode_client_frame(seen.compilation_id, wrong_late) +
        encode_client_frame(seen.compilation_id, other_kind) +
        encode_client_frame(seen.compilation_id, client::encode_version_request(3)) +
        encode_client_frame(seen.compilation_id, client::encode_function_call_success(seen.call.id, "")) +
        encode_client_frame(seen.compilation_id, client::encode_canonicalize_without_result(other_id));
    if (answered == 0) frames += compile_frame(5, queued("q { r: s; }")) + compile_frame(6, queued("t { u: v; }"));
    if (answered == 1) frames += compile_frame(2, queued("w {"));
    ++answered;
    return frames + from_tree(seen);
  };
  HostRun run = run_with_host(compile_frame(4, remote_request("@use 'lib/a';\n@import 'imp/i';\n")), noisy, 4);
  const Lines expected = {
      "canonicalize file:///proj/lib/a",  "import file:///proj/lib/_a.scss",
      "canonicalize file:///proj/util/b", "import file:///proj/util/b.scss",
      "canonicalize file:///proj/imp/i",  "import file:///proj/imp/_i.scss",
  };
  EXPECT_EQ(run.exchange(), expected);
  ASSERT_EQ(run.responses.size(), 4u) << run.log;
  const uint64_t ids[] = {4, 5, 6, 2};
  const char* outcomes[] = {"a {\n  x: 1;\n}\n\ni {\n  j: k;\n}\n", "q {\n  r: s;\n}\n", "t {\n  u: v;\n}\n",
                            "Error: expected \"}\"."};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(run.responses[i].first, ids[i]);
    const ClientCompileResponse& response = run.responses[i].second;
    EXPECT_EQ((response.css + response.message).rfind(outcomes[i], 0), 0u) << response.css << response.message;
  }
}

// A fresh directory holding the stylesheets a path importer serves, removed afterwards.
class RemoteImportDisk : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/corvane-remote-import-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    std::filesystem::create_directory(dir_ + "/sub");
    std::ofstream(dir_ + "/theme.scss") << "@use 'sub/part.sass';\n$c: red;\n";
    std::ofstream(dir_ + "/sub/part.sass") << "p\n  q: r\n";
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string dir_;
};

TEST_F(RemoteImportDisk, PathImporterServesFilesUnderItsPath) {
  ClientCompileRequest request;
  request.source = "@use 'theme.scss';\na { b: theme.$c; }\n";
  request.importers = {ClientImporter::at_path(dir_)};
  HostRun run = run_with_host(compile_frame(1, request), answer_from({}));
  EXPECT_TRUE(run.calls.empty());
  EXPECT_EQ(run.outcome(), "p {\n  q: r;\n}\n\na {\n  b: red;\n}\n");
}

// The host's canonical URL is an absolute path that the host has no contents for: the path
// importer after it reads the file. The host's error does not stop the next importer either.
TEST_F(RemoteImportDisk, ImportAnswersWithoutContentsFallToTheNextImporter) {
  struct Case {
    const char* name;
    std::function<std::string(uint32_t id)> import_answer;
    const char* outcome;
  };
  const Case cases[] = {
      {"no result", client::encode_import_without_result, "p {\n  q: r;\n}\n\na {\n  b: red;\n}\n"},
      {"empty error", [](uint32_t id) { return client::encode_import_error(id, ""); },
       "p {\n  q: r;\n}\n\na {\n  b: red;\n}\n"},
      {"error", [](uint32_t id) { return client::encode_import_error(id, "theme is off limits"); },
       "p {\n  q: r;\n}\n\na {\n  b: red;\n}\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClientCompileRequest request = remote_request("@use 'theme';\na { b: theme.$c; }\n");
    request.importers.push_back(ClientImporter::at_path(dir_));
    const std::string theme = dir_ + "/theme.scss";
    AnswerFn answer = [&](const SeenCall& seen) {
      const uint32_t id = seen.call.id;
      std::string body;
      if (seen.case_number == ClientOutbound::kImportRequest) {
        body = seen.call.url == theme ? c.import_answer(id) : client::encode_import_without_result(id);
      } else {
        body = seen.call.url == "file:///proj/theme" ? client::encode_canonicalize_url(id, theme)
                                                     : client::encode_canonicalize_without_result(id);
      }
      return encode_client_frame(seen.compilation_id, body);
    };
    HostRun run = run_with_host(compile_frame(1, request), answer);
    ASSERT_GE(run.calls.size(), 2u);
    EXPECT_EQ(run.calls[1].text(), "import " + theme);
    EXPECT_EQ(run.outcome().rfind(c.outcome, 0), 0u) << run.outcome();
  }
}

TEST(RemoteImport, HostAnswersWithoutAUrlAreNotFound) {
  struct Case {
    const char* name;
    std::function<std::string(uint32_t id)> answer;
  };
  const Case cases[] = {
      {"no result", client::encode_canonicalize_without_result},
      {"empty url", [](uint32_t id) { return client::encode_canonicalize_url(id, ""); }},
      {"empty error", [](uint32_t id) { return client::encode_canonicalize_error(id, ""); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AnswerFn answer = [&](const SeenCall& seen) {
      const uint32_t id = seen.call.id;
      return encode_client_frame(seen.compilation_id, seen.case_number == ClientOutbound::kImportRequest
                                                          ? client::encode_import_without_result(id)
                                                          : c.answer(id));
    };
    HostRun run = run_with_host(compile_frame(1, remote_request("@use 'x';\n")), answer);
    // Nothing canonical: the URL is read as written.
    EXPECT_EQ(run.exchange(), (Lines{"canonicalize file:///proj/x", "import x"}));
    EXPECT_EQ(run.outcome(), "failure: Error: File not found\n" + excerpt(1, "@use 'x';", "^^^^^^^^", "./stdin:1:1"));
  }
}

// When no importer has the stylesheet, the host's reason is the failure.
TEST(RemoteImport, ImportErrorOfTheHostIsTheFailure) {
  const HostTree tree = library_tree();
  const AnswerFn from_tree = answer_from(tree);
  AnswerFn answer = [&](const SeenCall& seen) {
    if (seen.case_number == ClientOutbound::kCanonicalizeRequest) return from_tree(seen);
    return encode_client_frame(seen.compilation_id, client::encode_import_error(seen.call.id, "util is off limits"));
  };
  HostRun run = run_with_host(compile_frame(1, remote_request("@use 'util/b';\n")), answer);
  EXPECT_EQ(run.exchange(), (Lines{"canonicalize file:///proj/util/b", "import file:///proj/util/b.scss"}));
  EXPECT_EQ(run.outcome(), "failure: Error: util is off limits\n" + excerpt(1, "@use 'util/b';", "^^^^^^^^^^^^^", "./stdin:1:1"));
}

// A module loop and an import cycle through the host end in the Sass error, not in a wait.
TEST(RemoteImport, LoopsThroughTheHostFail) {
  const HostTree tree = {
      {"file:///proj/loop/_l1.scss", {"@use '../loop2/l2';\n"}},
      {"file:///proj/loop2/_l2.scss", {"@use '../loop/l1';\n"}},
      {"file:///proj/cyc/_c1.scss", {"@import '../cyc2/c2';\n"}},
      {"file:///proj/cyc2/_c2.scss", {"@import '../cyc/c1';\n"}},
  };
  struct Case {
    const char* source;
    const char* message;
  };
  const Case cases[] = {
      {"@use 'loop/l1';\n",
       "Error: Module loop: this module is already being loaded.\n"
       "  \u2577\n1 \u2502 @use '../loop/l1';\n  \u2502 ^^^^^^^^^^^^^^^^^\n  \u2575\n"
       "./file:///proj/loop2/_l2.scss:1:1\n"},
      {"@import 'cyc/c1';\n",
       "Error: Module loop: this module is already being loaded.\n"
       "  \u2577\n1 \u2502 @import '../cyc/c1';\n  \u2502         ^^^^^^^^^^^\n  \u2575\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    HostRun run = compile_with_tree(tree, c.source);
    ASSERT_EQ(run.responses.size(), 1u) << run.log;
    EXPECT_EQ(run.responses[0].second.message.rfind(c.message, 0), 0u) << run.responses[0].second.message;
  }
}

// A remote importer answers the canonical URL of a loaded stylesheet with its directory (the
// base of its relative loads); the module is the canonical URL that was read, so stylesheets
// beside the input are not "already being loaded" and two modules of one directory are two.
TEST(RemoteImport, StylesheetsBesideTheInputLoad) {
  const HostTree tree = {
      {"file:///proj/_near.scss", {"$v: near;\n"}},
      {"file:///proj/_plain.scss", {"p { q: r; }\n"}},
  };
  for (const char* source : {"@use 'near';\nx { n: near.$v; }\n", "@import 'plain';\n"}) {
    SCOPED_TRACE(source);
    HostRun run = compile_with_tree(tree, source);
    EXPECT_EQ(run.outcome().rfind("failure", 0), std::string::npos) << run.outcome();
  }
}

TEST(RemoteImport, TwoModulesOfOneDirectoryAreTwoModules) {
  const HostTree tree = {
      {"file:///proj/lib/_a.scss", {"$v: a;\n"}},
      {"file:///proj/lib/_c.scss", {"$v: c;\n"}},
  };
  HostRun run = compile_with_tree(tree, "@use 'lib/a';\n@use 'lib/c';\nx { a: a.$v; c: c.$v; }\n");
  EXPECT_EQ(run.outcome(), "x {\n  a: a;\n  c: c;\n}\n");
}

// A URL with a scheme is not joined to the base.
TEST(RemoteImport, AFileUrlWrittenInTheStylesheetIsNormalisedNotJoined) {
  HostRun run = compile_with_tree(library_tree(), "@use 'file:///proj//util/./b/' as b;\na { v: b.$v; }\n");
  ASSERT_FALSE(run.calls.empty());
  EXPECT_EQ(run.calls[0].text(), "canonicalize file:///proj/util/b");
  EXPECT_EQ(run.outcome(), "a {\n  v: 1;\n}\n");
}

// The importer does not know which rule asks: `from_import` is set on every canonicalize
// request, @use ones included.
TEST(RemoteImport, FromImportIsSetOnEveryCanonicalizeRequest) {
  HostRun run = compile_with_tree(library_tree(), "@use 'util/b';\n@import 'imp/i';\n");
  ASSERT_EQ(run.exchange(), (Lines{"canonicalize file:///proj/util/b", "import file:///proj/util/b.scss",
                                   "canonicalize file:///proj/imp/i", "import file:///proj/imp/_i.scss"}));
  EXPECT_TRUE(run.calls[0].call.from_import);
  EXPECT_TRUE(run.calls[2].call.from_import);
}

// A host that refuses to canonicalize a URL with a reason fails the compilation with that
// reason; the URL as written is not read instead.
TEST(RemoteImport, CanonicalizeErrorOfTheHostIsTheFailure) {
  AnswerFn answer = [](const SeenCall& seen) {
    const uint32_t id = seen.call.id;
    return encode_client_frame(seen.compilation_id, seen.case_number == ClientOutbound::kImportRequest
                                                        ? client::encode_import_without_result(id)
                                                        : client::encode_canonicalize_error(id, "x is ambiguous"));
  };
  HostRun run = run_with_host(compile_frame(1, remote_request("@use 'x';\n")), answer);
  EXPECT_EQ(run.exchange(), (Lines{"canonicalize file:///proj/x"}));
  EXPECT_EQ(run.outcome(), "failure: Error: x is ambiguous\n" + excerpt(1, "@use 'x';", "^^^^^^^^", "./stdin:1:1"));
}

// A URL that named a file once names it again: the folder the importer recorded as the file's
// base never answers a later load, whether the URL is the canonical one itself, another
// spelling of it, or written by another file of the same folder.
TEST(RemoteImport, ALoadOfAFileLoadedBeforeLoadsItAgain) {
  const HostTree beside = {{"file:///proj/_b.scss", {"b { c: d; }\n"}}};
  const std::string b_rule = "b {\n  c: d;\n}\n";
  const HostTree one_folder = {
      {"file:///proj/lib/_x.scss", {"@use 'b.scss';\nx { v: b.$v; }\n"}},
      {"file:///proj/lib/_y.scss", {"@use 'b.scss';\ny { v: b.$v; }\n"}},
      {"file:///proj/lib/b.scss", {"$v: 1;\n"}},
  };
  // A design system's components, each importing the shared support file by a parent-folder URL.
  const HostTree components = {
      {"file:///proj/support/index.scss", {"$gap: 4px;\n@mixin pad { padding: $gap; }\n"}},
      {"file:///proj/components/_button.scss", {"@import '../support/index.scss';\n.button { @include pad; }\n"}},
      {"file:///proj/components/_card.scss", {"@import '../support/index.scss';\n.card { @include pad; }\n"}},
      {"file:///proj/components/forms/_input.scss",
       {"@import '../../support/index.scss';\n@import '../card';\n.input { @include pad; }\n"}},
  };
  const HostTree used_components = {
      {"file:///proj/tokens/_index.scss", {"$gap: 2px;\n"}},
      {"file:///proj/ui/_a.scss", {"@use '../tokens/index';\na { gap: index.$gap; }\n"}},
      {"file:///proj/ui/_b.scss", {"@use '../tokens/_index.scss' as t;\nb { gap: t.$gap; }\n"}},
      {"file:///proj/ui/deep/_c.scss", {"@use '../../tokens/index' as t;\n@use '../a';\nc { gap: t.$gap; }\n"}},
  };
  struct Case {
    const char* name;
    const HostTree& tree;
    const char* source;
    std::string css;
  };
  const Case cases[] = {
      {"the same import twice", beside, "@import \"_b.scss\";\n@import \"_b.scss\";\n", b_rule + "\n" + b_rule},
      {"with and without extension and underscore", beside,
       "@import '_b.scss';\n@import 'b';\n@import '_b';\n@import 'b.scss';\n",
       b_rule + "\n" + b_rule + "\n" + b_rule + "\n" + b_rule},
      {"one module used from two files of its folder", one_folder, "@use 'lib/x';\n@use 'lib/y';\n",
       "x {\n  v: 1;\n}\n\ny {\n  v: 1;\n}\n"},
      {"a parent-folder import from many files", components,
       "@import 'components/button';\n@import 'components/card';\n@import 'components/forms/input';\n",
       ".button {\n  padding: 4px;\n}\n\n.card {\n  padding: 4px;\n}\n\n.card {\n  padding: 4px;\n}\n\n"
       ".input {\n  padding: 4px;\n}\n"},
      {"a parent-folder use from many files", used_components, "@use 'ui/a';\n@use 'ui/b';\n@use 'ui/deep/c';\n",
       "a {\n  gap: 2px;\n}\n\nb {\n  gap: 2px;\n}\n\nc {\n  gap: 2px;\n}\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HostRun run = compile_with_tree(c.tree, c.source);
    EXPECT_EQ(run.outcome(), c.css);
  }
}

// A stylesheet that cannot be loaded fails at the rule that asked for it, in the file that
// holds the rule; the message is the host's reason, or "File not found". Errors inside a
// loaded file stay where they are in it.
TEST(RemoteImport, LoadFailuresAreLocatedAtTheRuleThatAsked) {
  const HostTree tree = {
      {"file:///proj/lib/_a.scss", {"a { b: c; }\n@import 'missing';\n"}},
      {"file:///proj/lib/_fwd.scss", {"@forward 'gone';\n"}},
      {"file:///proj/lib/_broken.scss", {"a { b: }\n"}},
  };
  const std::string not_found = "failure: Error: File not found\n";
  struct Case {
    const char* source;
    std::string outcome;
  };
  const Case cases[] = {
      {"@use 'nope';\n", not_found + excerpt(1, "@use 'nope';", "^^^^^^^^^^^", "./stdin:1:1")},
      {"@forward 'nope';\n", not_found + excerpt(1, "@forward 'nope';", "^^^^^^^^^^^^^^^", "./stdin:1:1")},
      {"@import 'nope';\n", not_found + excerpt(1, "@import 'nope';", "        ^^^^^^", "./stdin:1:9")},
      {"@use 'sass:meta';\n@include meta.load-css('nope');\n",
       not_found + "  \u2577\n2 \u2502 @include meta.load-css('nope');\n  \u2502          ^^^^^^^^^^^^^\n  \u2575\n"
                   "./stdin:2:10\n"},
      {"@use 'lib/a';\n",
       not_found + "  \u2577\n2 \u2502 @import 'missing';\n  \u2502         ^^^^^^^^^\n  \u2575\n"
                   "./file:///proj/lib/_a.scss:2:9\n"},
      {"@use 'lib/fwd';\n",
       not_found + excerpt(1, "@forward 'gone';", "^^^^^^^^^^^^^^^", "./file:///proj/lib/_fwd.scss:1:1")},
      {"@use 'lib/broken';\n", "failure: Error: Expected expression.\n" +
                                   excerpt(1, "a { b: }", "      ^^", "./file:///proj/lib/_broken.scss:1:7")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    HostRun run = compile_with_tree(tree, c.source);
    EXPECT_EQ(run.outcome(), c.outcome);
  }
}

}  // namespace
}  // namespace corvane::remote_import_test
