// The remote importer against a scripted host: what it sends, what it takes as the answer.
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "import/remote_importer.h"
#include "import/remote_url_text.h"
#include "protocol/outbound.h"
#include "request_queue.h"

namespace corvane {
namespace {

// Runs a RemoteImporter in the test process against a HostChannel whose callbacks read from and
// write to a ScriptedHost. A test queues the host's replies first, then calls canonicalize,
// base_url or load, and checks both the result and the messages that were sent. Since replies are
// queued before their request exists, they must name the ids the channel is going to hand out,
// starting at 100 for each new host. The conversion of paths to URL text is tested without a host,
// and the last test lets the script run out to watch the process exit.
constexpr uint64_t kCompilation = 7;
constexpr uint32_t kImporter = 3;

// Folds both outcomes into one string so a single EXPECT_EQ covers them; the "error: " prefix
// keeps a failure from passing as a URL.
std::string canonical_text(RemoteImporter& importer, const char* path) {
  HostResult<std::string> result = importer.canonicalize(path);
  return result.ok() ? std::move(result).take_value() : "error: " + result.error().text();
}

// Plays the host: hands out the scripted messages in order and keeps what the importer sent.
// Request ids count up from 100 so that answers can name them.
struct ScriptedHost {
  // Each message carries the compilation id it arrives under, which a test may set to something
  // other than kCompilation.
  std::deque<std::pair<InboundEvent, uint64_t>> inbox;
  std::vector<protocol::OutboundMessage> sent;
  uint32_t next_id = 100;
  // Unless a test sets this, reading past the script is recorded as a test failure, so an importer
  // that skips its own answer is noticed.
  bool script_may_end = false;

  // The callbacks capture `this`, so the host must stay in place and outlive every importer using
  // the channel; the tests declare the host first for that reason.
  HostChannel channel() {
    return HostChannel{
        [this](protocol::OutboundMessage message, uint64_t compilation_id) -> HostStatus {
          EXPECT_EQ(compilation_id, kCompilation);
          sent.push_back(std::move(message));
          return {};
        },
        [this]() -> HostResult<std::pair<InboundEvent, uint64_t>> {
          if (inbox.empty()) {
            if (!script_may_end) ADD_FAILURE() << "the importer waits for more than the script holds";
            // Returned even after the failure is recorded, because calling front() on an empty
            // deque is undefined.
            return HostError::io(IoKind::UnexpectedEof, "script ended");
          }
          auto next = std::move(inbox.front());
          inbox.pop_front();
          return next;
        },
        [this] { return next_id++; }};
  }

  // Kind selects the variant alternative by index and must be spelled out by the caller, while
  // Message is deduced from the argument.
  template <size_t Kind, class Message>
  void push(Message message, uint64_t compilation_id = kCompilation) {
    InboundEvent event;
    event.message.emplace<Kind>(std::move(message));
    inbox.emplace_back(std::move(event), compilation_id);
  }
  void answer_url(uint32_t id, std::string url, uint64_t compilation_id = kCompilation) {
    protocol::CanonicalizeResponse response;
    response.id = id;
    response.result.emplace<protocol::CanonicalizeResponse::kUrl>(std::move(url));
    push<InboundEvent::kCanonicalizeResponse>(std::move(response), compilation_id);
  }
  // The index counts all sent messages, not just canonicalize ones. Too few messages or one of
  // another kind throws, which fails the test.
  const protocol::CanonicalizeRequest& canonicalize_request(size_t i) const {
    return std::get<protocol::OutboundMessage::kCanonicalizeRequest>(sent.at(i).message);
  }
};

TEST(RemoteUrlText, ClassifiesWhatTheCompilerAsksFor) {
  struct Case {
    const char* path;
    const char* url;  // nullptr: "Invalid path"
  };
  const Case cases[] = {
      {"/abs/./a/../b.scss", "file:///abs/./a/../b.scss"},  // a plain path is not normalised
      {"/a b/100%/#x.scss", "file:///a%20b/100%25/%23x.scss"},
      {"/\xC3\xA9.scss", "file:///%C3%A9.scss"},
      {"rel/a.scss", nullptr},
      {"", nullptr},
      {"file:///a//b/", "file:///a/b"},
      {"file:///a/./b/../c.scss?q#f", "file:///a/c.scss"},
      {"file:///a/%2E%2e/c.scss", "file:///c.scss"},
      {"file://host/a/b", "file:///a/b"},
      {"file:///", "file:///"},
      {"file:///a%20b/c", "file:///a%20b/c"},
      {"https://x.test/a/../b", "https://x.test/a/../b"},  // other schemes pass unchanged
      {"pkg:lib//x/", "pkg:lib//x/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    HostResult<std::string> url = remote_url_text(c.path);
    if (!c.url) {
      // ASSERT leaves the whole test function, so error() is not reached on a successful result,
      // and the remaining cases do not run.
      ASSERT_FALSE(url.ok());
      EXPECT_EQ(url.error().io_kind(), IoKind::InvalidInput);
      EXPECT_EQ(url.error().text(), "Invalid path");
    } else {
      ASSERT_TRUE(url.ok()) << url.error().text();
      EXPECT_EQ(url.value(), c.url);
    }
  }
}

std::string base_text(RemoteImporter& importer, const char* path) {
  HostResult<std::string> result = importer.base_url(path);
  return result.ok() ? std::move(result).take_value() : "error: " + result.error().text();
}

// "stdin" is answered with the parent path given to the constructor, and a relative path fails in
// the URL conversion, so neither needs the host. The script is empty, so waiting for a reply would
// fail the test as well.
TEST(RemoteImporter, StdinAndInvalidPathsSendNothing) {
  ScriptedHost host;
  RemoteImporter importer(kImporter, kCompilation, "/base/dir", host.channel());
  EXPECT_EQ(canonical_text(importer, "stdin"), "/base/dir");
  EXPECT_EQ(base_text(importer, "stdin"), "/base/dir");
  EXPECT_EQ(canonical_text(importer, "relative.scss"), "error: Invalid path");
  EXPECT_EQ(base_text(importer, "relative.scss"), "error: Invalid path");
  EXPECT_TRUE(host.sent.empty());
}

TEST(RemoteImporter, CanonicalizeAsksTheHostAndRecordsTheFoldersOfFileAnswers) {
  ScriptedHost host;
  RemoteImporter importer(kImporter, kCompilation, "", host.channel());

  host.answer_url(100, "file:///lib/_a.scss");
  HostResult<std::string> first = importer.canonicalize("file:///lib//x/");
  ASSERT_TRUE(first.ok());
  EXPECT_EQ(first.value(), "file:///lib/_a.scss");
  // This refers to an element of `sent`, which a later send may reallocate, so it is read only
  // before the next request.
  const protocol::CanonicalizeRequest& request = host.canonicalize_request(0);
  EXPECT_EQ(request.id, 100u);
  EXPECT_EQ(request.importer_id, kImporter);
  EXPECT_EQ(request.url, "file:///lib/x");
  EXPECT_TRUE(request.from_import);

  // The base of the answer is its folder, without asking; a text that becomes the same URL
  // too.
  for (const char* again : {"file:///lib/_a.scss", "file:///lib//_a.scss"}) {
    EXPECT_EQ(base_text(importer, again), "file:///lib");
  }
  EXPECT_EQ(host.sent.size(), 1u);
  std::string debug;
  importer.write_debug(debug);
  EXPECT_EQ(debug,
            "RemoteImporter { id: 3, cache: {\"file:///lib/_a.scss\": \"file:///lib\"}, communication_id: 7, "
            "parent_path: \"\" }");

  // A later load of the same URL names the file: canonicalize asks the host again and never
  // answers with the folder.
  host.answer_url(101, "file:///lib/_a.scss");
  EXPECT_EQ(canonical_text(importer, "file:///lib/_a.scss"), "file:///lib/_a.scss");
  ASSERT_EQ(host.sent.size(), 2u);
  EXPECT_EQ(host.canonicalize_request(1).url, "file:///lib/_a.scss");

  // A stylesheet right below the root has "file:" as its folder; other schemes are never
  // recorded, so their base is asked of the host.
  host.answer_url(102, "file:///top.scss");
  ASSERT_TRUE(importer.canonicalize("/top.scss").ok());
  EXPECT_EQ(base_text(importer, "file:///top.scss"), "file:");
  // Two replies are needed because canonicalize and base_url each send a request for this URL,
  // using ids 103 and 104.
  host.answer_url(103, "pkg:x");
  host.answer_url(104, "pkg:x");
  EXPECT_EQ(canonical_text(importer, "pkg:x"), "pkg:x");
  EXPECT_EQ(base_text(importer, "pkg:x"), "pkg:x");
  // Ids 100 and 101 went to the lib file, 102 to top.scss, 103 and 104 to pkg:x; the base lookups
  // of file: URLs used none.
  EXPECT_EQ(host.sent.size(), 5u);
  EXPECT_EQ(host.canonicalize_request(2).url, "file:///top.scss");
}

TEST(RemoteImporter, CanonicalizeAnswersWithoutAUrlFail) {
  struct Case {
    const char* name;
    size_t result_case;
    const char* text;
    IoKind kind;
    const char* message;
  };
  using protocol::CanonicalizeResponse;
  // An empty text counts as no URL, whether it came as a URL or as an error. Only a non-empty
  // error reaches the caller in the host's words, with kind Other.
  const Case cases[] = {
      {"no result", CanonicalizeResponse::kNoResult, "", IoKind::InvalidData, "No url returned"},
      {"empty url", CanonicalizeResponse::kUrl, "", IoKind::InvalidData, "No url returned"},
      {"empty error", CanonicalizeResponse::kError, "", IoKind::InvalidData, "No url returned"},
      {"host error", CanonicalizeResponse::kError, "Can't find it.", IoKind::Other, "Can't find it."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedHost host;
    RemoteImporter importer(kImporter, kCompilation, "", host.channel());
    CanonicalizeResponse response;
    response.id = 100;
    // For kNoResult neither line applies, so the response keeps its default result.
    if (c.result_case == CanonicalizeResponse::kUrl) response.result.emplace<CanonicalizeResponse::kUrl>(c.text);
    if (c.result_case == CanonicalizeResponse::kError) response.result.emplace<CanonicalizeResponse::kError>(c.text);
    host.push<InboundEvent::kCanonicalizeResponse>(std::move(response));
    HostResult<std::string> result = importer.canonicalize("/a.scss");
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().io_kind(), c.kind);
    EXPECT_EQ(result.error().text(), c.message);
  }
}

TEST(RemoteImporter, WaitsForItsOwnAnswerAndQueuesCompileRequests) {
  ScriptedHost host;
  RemoteImporter importer(kImporter, kCompilation, "", host.channel());
  // This reply has the awaited request id but another compilation's id; the next has the right
  // compilation but request id 99. Both ids must match for a reply to be accepted.
  host.answer_url(100, "file:///other-compilation.scss", kCompilation + 1);
  host.answer_url(99, "file:///stale-request.scss");
  protocol::CompileRequest interleaved;
  // One importer marks the request, so the size check below shows that its contents survived the
  // queue.
  interleaved.importers.emplace_back();
  host.push<InboundEvent::kCompileRequest>(std::move(interleaved), 42);
  host.push<InboundEvent::kFunctionCallResponse>(protocol::FunctionCallResponse{});
  host.push<InboundEvent::kImportResponse>(protocol::ImportResponse{});
  host.answer_url(100, "file:///answer.scss");

  HostResult<std::string> result = importer.canonicalize("/x.scss");
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(result.value(), "file:///answer.scss");
  // An empty inbox shows that the importer read past the five other messages to reach its answer.
  EXPECT_TRUE(host.inbox.empty());

  QueuedCompileRequest queued;
  // The deferred request is fetched without going through the importer or the host, so the queue
  // lives outside both. The second call returns false, which shows that the request was queued
  // once and leaves nothing behind for later tests.
  ASSERT_TRUE(take_deferred_compile_request(queued));
  EXPECT_EQ(queued.compilation_id, 42u);
  EXPECT_EQ(queued.request.importers.size(), 1u);
  EXPECT_FALSE(take_deferred_compile_request(queued));
}

TEST(RemoteImporter, LoadSendsTheUrlAsGivenAndReadsTheAnswer) {
  using protocol::ImportResponse;
  struct Case {
    const char* name;
    size_t result_case;
    const char* text;
    bool ok;
    IoKind kind;
    const char* expected;  // contents, or the error's text
  };
  // An empty stylesheet is a valid success, while an empty error is treated like no result and
  // becomes NotFound. The kind in the successful rows is not checked.
  const Case cases[] = {
      {"success", ImportResponse::kSuccess, "a { b: c }", true, IoKind::Other, "a { b: c }"},
      {"empty stylesheet", ImportResponse::kSuccess, "", true, IoKind::Other, ""},
      {"host error", ImportResponse::kError, "Denied.", false, IoKind::Other, "Denied."},
      {"empty error", ImportResponse::kError, "", false, IoKind::NotFound, "File not found"},
      {"no result", ImportResponse::kNoResult, "", false, IoKind::NotFound, "File not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedHost host;
    RemoteImporter importer(kImporter, kCompilation, "", host.channel());
    // Queued ahead of the real answer under id 7; if load ignored ids, "stale" would come back as
    // the contents.
    ImportResponse stale;
    stale.id = 7;
    stale.result.emplace<ImportResponse::kSuccess>().contents = "stale";
    host.push<InboundEvent::kImportResponse>(std::move(stale));
    ImportResponse response;
    response.id = 100;
    if (c.result_case == ImportResponse::kSuccess) response.result.emplace<ImportResponse::kSuccess>().contents = c.text;
    if (c.result_case == ImportResponse::kError) response.result.emplace<ImportResponse::kError>(c.text);
    host.push<InboundEvent::kImportResponse>(std::move(response));

    HostResult<std::string> loaded = importer.load("file:///a//b/");
    const auto& request = std::get<protocol::OutboundMessage::kImportRequest>(host.sent.at(0).message);
    // Unlike canonicalize, load leaves the slashes alone, so the host gets exactly the URL it was
    // asked to read.
    EXPECT_EQ(request.url, "file:///a//b/");
    EXPECT_EQ(request.importer_id, kImporter);
    EXPECT_EQ(request.id, 100u);
    ASSERT_EQ(loaded.ok(), c.ok);
    if (c.ok) {
      EXPECT_EQ(loaded.value(), c.expected);
    } else {
      EXPECT_EQ(loaded.error().io_kind(), c.kind);
      EXPECT_EQ(loaded.error().text(), c.expected);
    }
  }
}

// Without an answer the compile cannot go on: the process ends, saying why.
TEST(RemoteImporterDeathTest, EndOfInputWhileWaitingEndsTheProcess) {
  // In this style the child process runs the test binary again up to the death statement instead
  // of continuing from a bare fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ScriptedHost host;  // an empty script: the first read fails
  host.script_may_end = true;
  RemoteImporter canonicalizing(kImporter, kCompilation, "", host.channel());
  // The call runs in a child process, so the ids and messages it uses do not change the parent's
  // host, which the second check shares.
  EXPECT_EXIT((void)canonicalizing.canonicalize("/a.scss"), testing::ExitedWithCode(1),
              "Could not send canonicalize request: Custom \\{ kind: UnexpectedEof");
  RemoteImporter loading(kImporter, kCompilation, "", host.channel());
  EXPECT_EXIT((void)loading.load("/a.scss"), testing::ExitedWithCode(1), "Could not send load request: ");
}

}  // namespace
}  // namespace corvane
