// Runs the stylesheet fixtures of tests/fixtures/ (see support/fixture_cases.h) through the
// compile surface: every case is a test of its own, named after the file and the case.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "compile/compile_source.h"
#include "support/fixture_cases.h"
#include "support/memory_fs.h"
#include "error/sass_error.h"
#include "options/compile_options.h"
#include "source/source_map.h"

namespace tovin {
namespace {

// Turns every fixture case into a test that compiles its source and compares the CSS, or the full
// error text, with what the case expects. A case may also bring files, served from memory, and
// expected stderr output. This function builds the test names: gtest accepts only letters, digits
// and underscores, so other characters become underscores, and the index at the end keeps "a-b"
// and "a b" apart.
std::string fixture_test_name(const testing::TestParamInfo<FixtureCase>& info) {
  std::string name = info.param.file + "_" + info.param.name;
  if (info.param.syntax == InputSyntax::Indented) name += "_sass";
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name + "_" + std::to_string(info.index);
}

class StylesheetFixture : public testing::TestWithParam<FixtureCase> {};

TEST_P(StylesheetFixture, CompilesAsExpected) {
  const FixtureCase& c = GetParam();
  SCOPED_TRACE(c.file + ".txt:" + std::to_string(c.line) + ": " + c.name);
  SourceMap map;
  // Capturing has to begin before the compile and end right after it, on success and failure
  // alike, since gtest allows one stderr capture at a time.
  if (c.expected_stderr) testing::internal::CaptureStderr();
  CompileOptions options = CompileOptions::defaults();
  options.syntax = c.syntax;
  // A case without files keeps the default file system.
  if (!c.files.empty()) {
    Rc<testing_fs::MemoryFs> fs = Rc<testing_fs::MemoryFs>::make();
    for (const auto& [name, contents] : c.files) fs->add(name, contents);
    options.fs = fs;
  }
  Result<std::string> css = compile_source(c.source, options, map);
  if (c.expected_stderr) {
    EXPECT_EQ(testing::internal::GetCapturedStderr(), *c.expected_stderr);
  }
  if (css.ok()) {
    EXPECT_FALSE(c.expects_error) << "compiled to:\n" << css.value();
    if (!c.expects_error) {
      EXPECT_EQ(css.value(), c.expected);
    }
  } else {
    // The whole error text is compared, including its excerpt and location, not only the message.
    const std::string text = css.error().text();
    EXPECT_TRUE(c.expects_error) << "failed with:\n" << text;
    if (c.expects_error) {
      EXPECT_EQ(text, c.expected);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Stylesheets, StylesheetFixture, testing::ValuesIn(all_fixture_cases()), fixture_test_name);

}  // namespace
}  // namespace tovin
