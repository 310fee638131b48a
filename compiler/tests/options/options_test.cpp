/*
 * Checks the compile options with their table of custom functions, the file system that reads the
 * real disk, and the seeded string hash. The disk cases share a fixture that builds a fresh
 * temporary directory before each test and deletes it afterwards, so they can add files freely.
 * One of them also changes the working directory of the process and has to put it back.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "error/sass_error.h"
#include "options/compile_options.h"
#include "options/std_fs.h"
#include "utils/seeded_hash.h"
#include "value/argument_result.h"
#include "value/callable.h"
#include "value/sass_value.h"

namespace tovin::options_test {
namespace {

namespace fs = std::filesystem;

TEST(CompileOptions, Defaults) {
  CompileOptions o;
  ASSERT_TRUE(o.fs);
  // The default is the one shared instance, not a new file system for each options object.
  EXPECT_EQ(o.fs, StdFs::shared());
  std::string debug;
  o.fs->write_debug(debug);
  EXPECT_EQ(debug, "StdFs");
  EXPECT_TRUE(o.custom_functions.empty());
  EXPECT_EQ(o.output_style, StyleMode::Expanded);
  EXPECT_TRUE(o.emit_charset);
  EXPECT_TRUE(o.unicode_errors);
  EXPECT_FALSE(o.quiet);
  EXPECT_FALSE(o.syntax);
}

// Two functions of the same signature, so a check can tell which registration was kept.
Result<SassValue> returns_one(ArgumentResult&&, BuiltinContext&) { return SassValue::number(1); }
Result<SassValue> returns_two(ArgumentResult&&, BuiltinContext&) { return SassValue::number(2); }

TEST(CompileOptions, AddCustomFunctionReplacesSameName) {
  uint64_t first = FunctionIdCounter::next();
  uint64_t second = FunctionIdCounter::next();
  // Holds only while nothing else takes an id between the two calls.
  EXPECT_EQ(second, first + 1);
  CompileOptions o = CompileOptions()
                         .add_custom_function("asset-data_url", Builtin(returns_one, first))
                         .add_custom_function("asset-data_url", Builtin(returns_two, second));
  ASSERT_EQ(o.custom_functions.size(), 1u);
  // Points into o's own table and is used again further down, so o must not be changed in between.
  const Builtin* f = o.find_custom_function("asset-data_url");
  ASSERT_TRUE(f);
  EXPECT_EQ(f->id, second);
  EXPECT_FALSE(o.find_custom_function("asset-data-url"));  // stored as registered

  // Options copy their functions.
  CompileOptions copy = o;
  // Changing the copy must leave o with one function, which a shared table would not.
  copy.set_custom_function("other", Builtin(returns_one, first));
  EXPECT_EQ(copy.custom_functions.size(), 2u);
  EXPECT_EQ(o.custom_functions.size(), 1u);
  ASSERT_TRUE(copy.find_custom_function("asset-data_url"));
  EXPECT_EQ(copy.find_custom_function("asset-data_url")->id, second);
  ASSERT_TRUE(f->fn.plain());
  EXPECT_EQ(f->fn.plain(), &returns_two);

  Builtin fresh = Builtin::make(returns_one);
  // make() takes a later id from the counter than the two drawn above.
  EXPECT_GT(fresh.id, second);
}

class StdFsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp() writes the final name over the X characters, so this must be a writable array.
    char tmpl[] = "/tmp/tovin-stdfs-XXXXXX";
    ASSERT_TRUE(mkdtemp(tmpl));
    dir_ = tmpl;
    // The temporary stream closes at the end of the statement, so the contents are on disk before
    // a test reads them.
    std::ofstream(dir_ / "a.scss") << "a { b: c }\n";
    fs::create_directory(dir_ / "sub");
    fs::create_symlink(dir_ / "a.scss", dir_ / "link.scss");
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
  StdFs fs_;
};

TEST_F(StdFsTest, StatusQueries) {
  EXPECT_TRUE(fs_.is_file(dir_ / "a.scss"));
  EXPECT_FALSE(fs_.is_dir(dir_ / "a.scss"));
  EXPECT_TRUE(fs_.is_dir(dir_ / "sub"));
  EXPECT_FALSE(fs_.is_file(dir_ / "sub"));
  EXPECT_TRUE(fs_.is_file(dir_ / "link.scss"));  // links are followed
  // A missing path answers false to both questions and is not an error.
  EXPECT_FALSE(fs_.is_dir(dir_ / "missing"));
  EXPECT_FALSE(fs_.is_file(dir_ / "missing"));
}

TEST_F(StdFsTest, ReadAndItsErrors) {
  auto text = fs_.read(dir_ / "a.scss");
  ASSERT_TRUE(text.ok());
  EXPECT_EQ(text.value(), "a { b: c }\n");

  // Large enough to catch a reader that stops after one buffer.
  std::string big(200000, 'x');
  std::ofstream(dir_ / "big.css") << big;
  auto big_read = fs_.read(dir_ / "big.css");
  ASSERT_TRUE(big_read.ok());
  EXPECT_EQ(big_read.value(), big);

  auto missing = fs_.read(dir_ / "missing.scss");
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().code, ENOENT);
  // Consumes the error, so its code has to be checked before this.
  auto error = SassError::from_io_error(std::move(missing).take_error());
  EXPECT_EQ(error->text(), "Error: No such file or directory\n");

  auto directory = fs_.read(dir_ / "sub");
  ASSERT_FALSE(directory.ok());
  EXPECT_EQ(directory.error().code, EISDIR);
}

TEST_F(StdFsTest, Canonicalize) {
  // The temporary directory may itself lie behind a link, so the expected path is built on its
  // resolved form.
  auto real_dir = fs_.canonicalize(dir_);
  ASSERT_TRUE(real_dir.ok());
  auto c = fs_.canonicalize(dir_ / "sub" / ".." / "link.scss");
  ASSERT_TRUE(c.ok());
  const std::string expected = (fs::path(real_dir.value()) / "a.scss").string();
  EXPECT_EQ(c.value(), expected);
  EXPECT_TRUE(fs::path(c.value()).is_absolute());

  char cwd[4096];
  ASSERT_TRUE(getcwd(cwd, sizeof cwd));
  ASSERT_EQ(chdir(dir_.c_str()), 0);
  auto relative = fs_.canonicalize("sub/../a.scss");
  // Restored before the result is checked: a failed assertion would otherwise leave later tests in
  // a directory that TearDown deletes.
  ASSERT_EQ(chdir(cwd), 0);
  ASSERT_TRUE(relative.ok());
  EXPECT_EQ(relative.value(), expected);

  auto missing = fs_.canonicalize(dir_ / "missing");
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().code, ENOENT);
}

TEST(SeededHash, StableWithinTheProcessAndSpread) {
  SeededStringHash h;
  // A literal and a std::string with the same text must hash alike.
  EXPECT_EQ(h("asset-url"), h(std::string("asset-url")));
  std::set<size_t> seen;
  for (int i = 0; i < 1000; ++i) seen.insert(h("name-" + std::to_string(i)));
  EXPECT_EQ(seen.size(), 1000u);
  // The explicit length makes this one NUL byte, which must differ from no bytes.
  EXPECT_NE(h(""), h(std::string_view("\0", 1)));
  // Only the last of eight bytes differs, so it must not be skipped.
  EXPECT_NE(h("abcdefgh"), h("abcdefgi"));
}

}  // namespace
}  // namespace tovin::options_test
