// Runs the stylesheet fixtures of tests/fixtures/ through the compile surface. Each file holds
// the cases of one topic:
//
//   === name of the case         (ending in " [sass]": the source is in the indented syntax)
//   source lines
//   --- file NAME      (optional, repeated: a further file the source can load, and its lines)
//   --- css            (or: --- error)
//   the expected CSS, or the full text of the expected error
//   --- stderr         (optional)
//   what the compilation writes on standard error (@warn, @debug)
//
// Text before the first "===" describes the file; blank lines after an expectation are
// dropped. A case with files compiles with an in-memory file system that holds them (the
// main source is "stdin" and loads relative to the top directory). Every case is a test of its own, named
// after the file and the case.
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
#include "support/memory_fs.h"
#include "error/sass_error.h"
#include "options/compile_options.h"
#include "source/source_map.h"

namespace tovin {
namespace {

struct FixtureCase {
  std::string file;
  int line = 0;
  std::string name;
  std::string source;
  // Name and contents of each further file.
  std::vector<std::pair<std::string, std::string>> files;
  bool expects_error = false;
  std::string expected;
  std::optional<std::string> expected_stderr;
  InputSyntax syntax = InputSyntax::Scss;
};

constexpr std::string_view kIndentedMarker = " [sass]";

// Reads the cases of one file; a malformed case is kept with a note as its expectation, so
// that it fails visibly.
void read_fixture_file(const std::filesystem::path& path, std::vector<FixtureCase>& out) {
  std::ifstream in(path);
  std::string line;
  int number = 0;
  FixtureCase* current = nullptr;
  enum class Section { None, Source, File, Expected, Stderr } section = Section::None;
  while (std::getline(in, line)) {
    ++number;
    if (line.rfind("=== ", 0) == 0) {
      out.push_back(FixtureCase{path.stem().string(), number, line.substr(4), "", {}, false, "", std::nullopt});
      current = &out.back();
      if (current->name.ends_with(kIndentedMarker)) {
        current->name.resize(current->name.size() - kIndentedMarker.size());
        current->syntax = InputSyntax::Indented;
      }
      section = Section::Source;
      continue;
    }
    if (!current) continue;
    if ((section == Section::Source || section == Section::File) && line.rfind("--- file ", 0) == 0) {
      current->files.emplace_back(line.substr(9), "");
      section = Section::File;
      continue;
    }
    if ((section == Section::Source || section == Section::File) && (line == "--- css" || line == "--- error")) {
      current->expects_error = line == "--- error";
      section = Section::Expected;
      continue;
    }
    if (section == Section::Expected && line == "--- stderr") {
      current->expected_stderr.emplace();
      section = Section::Stderr;
      continue;
    }
    std::string& text = section == Section::Source     ? current->source
                        : section == Section::File     ? current->files.back().second
                        : section == Section::Expected ? current->expected
                                                       : *current->expected_stderr;
    text += line + "\n";
  }
  // Blank lines between cases belong to no case: CSS ends in one newline, errors too.
  for (FixtureCase& c : out) {
    while (c.expected.ends_with("\n\n") || c.expected == "\n") c.expected.pop_back();
    if (c.expected_stderr) {
      while (c.expected_stderr->ends_with("\n\n") || *c.expected_stderr == "\n") c.expected_stderr->pop_back();
    }
  }
}

void PrintTo(const FixtureCase& c, std::ostream* os) { *os << c.file << ": " << c.name; }

std::vector<FixtureCase> all_fixture_cases() {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(TOVIN_FIXTURE_DIR)) {
    if (entry.path().extension() == ".txt") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  std::vector<FixtureCase> cases;
  for (const auto& file : files) read_fixture_file(file, cases);
  return cases;
}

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
  if (c.expected_stderr) testing::internal::CaptureStderr();
  CompileOptions options = CompileOptions::defaults();
  options.syntax = c.syntax;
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
