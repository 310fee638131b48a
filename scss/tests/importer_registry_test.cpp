#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <vector>

#include "importer_registry.h"
#include "logging/log.h"
#include "protocol/inbound.h"

namespace corvane {
namespace {

// Answers by a fixed result and counts how often it is asked.
class ScriptedImporter final : public ImporterBackend {
 public:
  ScriptedImporter(HostResult<std::string> answer, int& asked) : answer_(std::move(answer)), asked_(asked) {}
  void write_debug(std::string& out) const override { out += "ScriptedImporter"; }
  HostResult<std::string> canonicalize(const std::string&) override { return answer(); }
  HostResult<std::string> load(const std::string&) override { return answer(); }

 private:
  HostResult<std::string> answer() {
    ++asked_;
    if (answer_.ok()) return std::string(answer_.value());
    return HostError(answer_.error());
  }
  HostResult<std::string> answer_;
  int& asked_;
};

// The records written while `run` runs at the given level.
template <class Fn>
std::string capture_log(LogLevel level, Fn&& run) {
  install_logger(level);
  testing::internal::CaptureStderr();
  run();
  std::string log = testing::internal::GetCapturedStderr();
  install_logger(LogLevel::Off);
  return log;
}

std::string debug_line(const char* message) {
  return std::string("[\x1b[35mDEBUG\x1b[0m][corvane::importer_registry] ") + message + "\n";
}

protocol::Importer entry_of(size_t which, std::string path = "", uint32_t id = 0) {
  protocol::Importer entry;
  using protocol::Importer;
  switch (which) {
    case Importer::kPath: entry.importer.emplace<Importer::kPath>(std::move(path)); break;
    case Importer::kImporterId: entry.importer.emplace<Importer::kImporterId>(id); break;
    case Importer::kFileImporterId: entry.importer.emplace<Importer::kFileImporterId>(id); break;
    default: break;
  }
  return entry;
}

TEST(ImporterRegistry, WithoutImportersNothingIsFound) {
  ImporterRegistry registry(7);
  std::string debug;
  registry.write_debug(debug);
  EXPECT_EQ(debug, "ImporterRegistry { importers: [], communication_id: 7, parent_path: \"corvane-sass\" }");
  for (auto result : {registry.read("a.scss"), registry.canonicalize("a.scss")}) {
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().io_kind(), IoKind::NotFound);
    EXPECT_EQ(result.error().text(), "File not found");
  }

  // The compiler sees the same through the adapter, which calls every path a file and a
  // directory and leaves existence to the importers.
  ImporterFs fs(ImporterRegistry(7));
  EXPECT_TRUE(fs.is_file("/nowhere/at/all.scss"));
  EXPECT_TRUE(fs.is_dir("/nowhere/at/all.scss"));
  // OsResult is move-only, so each result is checked where it is made.
  auto expect_not_found = [](const auto& result) {
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().code, ENOENT);
    EXPECT_EQ(result.error().text, "File not found");
  };
  expect_not_found(fs.read("a.scss"));
  expect_not_found(fs.canonicalize("a.scss"));
  debug.clear();
  fs.write_debug(debug);
  EXPECT_EQ(debug, "ImporterFs { registry: Mutex { data: ImporterRegistry { importers: [], communication_id: 7, "
                   "parent_path: \"corvane-sass\" } } }");
}

TEST(ImporterRegistry, FirstSuccessWinsAndTheLogShowsEachAnswer) {
  int asked[3] = {0, 0, 0};
  ImporterRegistry registry(1);
  registry.add_backend(std::make_unique<ScriptedImporter>(HostError::io(IoKind::InvalidInput, "Invalid URI"), asked[0]));
  registry.add_backend(std::make_unique<ScriptedImporter>(std::string("/styles/_a.scss"), asked[1]));
  registry.add_backend(std::make_unique<ScriptedImporter>(std::string("never"), asked[2]));

  HostResult<std::string> canonical("");
  std::string log = capture_log(LogLevel::Debug, [&] { canonical = registry.canonicalize("a"); });
  ASSERT_TRUE(canonical.ok());
  EXPECT_EQ(canonical.value(), "/styles/_a.scss");
  EXPECT_EQ(log, debug_line("Canonicalizing path: \"a\"") +
                     debug_line("Importer[0] result: Err(Custom { kind: InvalidInput, error: \"Invalid URI\" })") +
                     debug_line("Importer[1] result: Ok(\"/styles/_a.scss\")") +
                     debug_line("Canonicalized path: \"/styles/_a.scss\""));

  HostResult<std::string> bytes("");
  log = capture_log(LogLevel::Debug, [&] { bytes = registry.read("/styles/_a.scss"); });
  ASSERT_TRUE(bytes.ok());
  EXPECT_EQ(log, debug_line("Loading path: \"/styles/_a.scss\"") + debug_line("Importer[0] result ok: false") +
                     debug_line("Importer[1] result ok: true") + debug_line("Loaded path: \"/styles/_a.scss\"") +
                     debug_line("Loaded path data length: 15"));
  EXPECT_EQ(asked[2], 0);

  // Above the debug level the registry writes nothing.
  EXPECT_EQ(capture_log(LogLevel::Info, [&] { (void)registry.read("x"); }), "");
}

// An importer that keeps a base of its own for a file: the registry and the compiler's file
// system ask for it apart from the canonical path, in the same order, and fall back alike.
TEST(ImporterRegistry, TheBaseOfAFileIsAskedApartFromItsCanonicalPath) {
  class FolderBase final : public ImporterBackend {
   public:
    void write_debug(std::string& out) const override { out += "FolderBase"; }
    HostResult<std::string> canonicalize(const std::string& path) override { return path; }
    HostResult<std::string> base_url(const std::string&) override { return std::string("/styles"); }
    HostResult<std::string> load(const std::string&) override { return std::string(); }
  };
  int asked = 0;
  ImporterRegistry registry(1);
  registry.add_backend(std::make_unique<ScriptedImporter>(HostError::io(IoKind::InvalidInput, "Invalid URI"), asked));
  registry.add_backend(std::make_unique<FolderBase>());
  ImporterFs fs(std::move(registry));
  auto expect_path = [](const auto& result, const char* path) {
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.value(), path);
  };
  expect_path(fs.canonicalize("/styles/_a.scss"), "/styles/_a.scss");
  expect_path(fs.base_url("/styles/_a.scss"), "/styles");
  // The scripted importer knows no base of its own: it answers as it canonicalizes.
  EXPECT_EQ(asked, 2);
}

// When nothing is found, a host's reason for refusing says more than "File not found"; "not
// here" and operating-system errors do not count as reasons, and a later success still wins.
TEST(ImporterRegistry, NothingFoundGivesTheFirstHostsReason) {
  struct Case {
    const char* name;
    std::vector<HostError> errors;
    const char* text;
  };
  const Case cases[] = {
      {"no reason", {HostError::io(IoKind::NotFound, "File not found"), HostError::os(ENOENT)}, "File not found"},
      {"the first reason",
       {HostError::io(IoKind::InvalidData, "No url returned"), HostError::io(IoKind::Other, "denied"),
        HostError::io(IoKind::Other, "later")},
       "denied"},
      {"operating-system errors are no reason", {HostError::os(EISDIR)}, "File not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int asked = 0;
    ImporterRegistry registry(1);
    for (const HostError& error : c.errors) registry.add_backend(std::make_unique<ScriptedImporter>(error, asked));
    for (auto result : {registry.read("a"), registry.canonicalize("a")}) {
      ASSERT_FALSE(result.ok());
      EXPECT_EQ(result.error().text(), c.text);
    }
    EXPECT_EQ(asked, static_cast<int>(2 * c.errors.size()));
    registry.add_backend(std::make_unique<ScriptedImporter>(std::string("found"), asked));
    EXPECT_TRUE(registry.read("a").ok());
  }
}

TEST(ImporterRegistry, EntriesBecomeImporters) {
  ImporterRegistry registry(12);
  registry.set_parent_path("/site/styles");
  ASSERT_TRUE(registry.add(entry_of(protocol::Importer::kPath, "/site/lib")).ok());
  ASSERT_TRUE(registry.add(entry_of(protocol::Importer::kImporterId, "", 5)).ok());
  // An entry with no case names no importer.
  ASSERT_TRUE(registry.add(entry_of(protocol::Importer::kNone)).ok());
  // File importers are refused, and nothing is added.
  HostStatus file = registry.add(entry_of(protocol::Importer::kFileImporterId, "", 6));
  ASSERT_FALSE(file.ok());
  EXPECT_EQ(file.error().text(), "not implemented");
  // A remote importer keeps the parent path it was made with.
  registry.set_parent_path("elsewhere");

  EXPECT_EQ(registry.size(), 2u);
  std::string debug;
  registry.write_debug(debug);
  EXPECT_EQ(debug,
            "ImporterRegistry { importers: [HostImporter { path: \"/site/lib\" }, RemoteImporter { id: 5, "
            "cache: {}, communication_id: 12, parent_path: \"/site/styles\" }], communication_id: 12, parent_path: \"elsewhere\" }");
}

}  // namespace
}  // namespace corvane
