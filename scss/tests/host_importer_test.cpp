/*
 * Runs HostImporter against a real temporary directory that the fixture builds before each test
 * and removes after it. Canonicalizing is expected to fail for every path tried, while loading
 * returns the raw bytes of a file or the operating system's error code. The directory's name is
 * new in each run, so expected paths are built from dir_ instead of being written out.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>

#include "import/host_importer.h"
#include "importer_registry.h"

namespace corvane {
namespace {

// A fresh directory holding one file, removed afterwards.
class HostImporterDisk : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X characters, so the pattern must be a writable array
    // and not a string literal.
    char pattern[] = "/tmp/corvane-host-importer-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    ASSERT_EQ(mkdir((dir_ + "/sub").c_str(), 0700), 0);
    std::ofstream(dir_ + "/sub/_a.scss", std::ios::binary) << kBytes;
  }
  // rmdir removes only empty directories, so the order goes from the file outward.
  void TearDown() override {
    unlink((dir_ + "/sub/_a.scss").c_str());
    rmdir((dir_ + "/sub").c_str());
    rmdir(dir_.c_str());
  }

  // Not UTF-8: the importer hands bytes on unchecked.
  static constexpr const char* kBytes = "a { b: c; }\xFF\n";
  std::string dir_;
};

TEST_F(HostImporterDisk, CanonicalizeNeverFindsAnything) {
  HostImporter importer(dir_);
  // The last path names a file that exists, so the refusal does not depend on what is on disk.
  for (std::string path : {std::string("stdin"), std::string("sub/_a.scss"), dir_ + "/sub/_a.scss"}) {
    auto result = importer.canonicalize(path);
    ASSERT_FALSE(result.ok()) << path;
    EXPECT_EQ(result.error().io_kind(), IoKind::InvalidInput);
    EXPECT_EQ(result.error().text(), "Invalid URI");
  }
  // So a registry of host importers alone canonicalizes nothing.
  ImporterRegistry registry(1);
  registry.add_backend(std::make_unique<HostImporter>(dir_));
  EXPECT_EQ(registry.canonicalize(dir_ + "/sub/_a.scss").error().text(), "File not found");
}

TEST_F(HostImporterDisk, LoadReadsRelativePathsUnderItsPath) {
  struct Case {
    std::string importer_path;
    std::string path;
    bool found;
  };
  const Case cases[] = {
      {dir_, "sub/_a.scss", true},
      {dir_ + "/", "sub/_a.scss", true},
      {dir_ + "/sub", "_a.scss", true},
      {"/elsewhere", dir_ + "/sub/_a.scss", true},  // absolute: as it is
      {dir_, "_a.scss", false},
      {dir_, "file://" + dir_ + "/sub/_a.scss", false},  // a path, not a URL
  };
  for (const Case& c : cases) {
    auto result = HostImporter(c.importer_path).load(c.path);
    ASSERT_EQ(result.ok(), c.found) << c.importer_path << " " << c.path;
    if (c.found) {
      EXPECT_EQ(result.value(), kBytes);
    } else {
      EXPECT_EQ(result.error().os_code(), ENOENT);
      EXPECT_EQ(result.error().io_kind(), IoKind::NotFound);
    }
  }
  // A directory is no file.
  auto dir = HostImporter(dir_).load("sub");
  ASSERT_FALSE(dir.ok());
  EXPECT_EQ(dir.error().os_code(), EISDIR);
}

TEST_F(HostImporterDisk, WithoutAPathRelativePathsAreReadFromTheWorkingDirectory) {
  char* cwd = getcwd(nullptr, 0);
  ASSERT_EQ(chdir(dir_.c_str()), 0);
  auto result = HostImporter("").load("sub/_a.scss");
  // The old directory is restored before result is checked, because a failing ASSERT_TRUE would
  // leave the test early and keep later tests in the temporary directory.
  ASSERT_EQ(chdir(cwd), 0);
  std::free(cwd);
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(result.value(), kBytes);
}

}  // namespace
}  // namespace corvane
