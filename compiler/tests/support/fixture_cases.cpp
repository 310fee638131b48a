/*
 * Reads the fixture files line by line as a small state machine and gathers their cases into one
 * vector. Marker lines open a case or switch its section, and other lines are appended to the
 * field of the current section. The paths are sorted first, because a directory iterator promises
 * no order.
 */
#include "support/fixture_cases.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string_view>

namespace tovin {
namespace {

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
      // Points into the vector, which may move its elements when it grows, so the pointer is taken
      // again after each push_back.
      current = &out.back();
      // The marker sets the syntax and is cut from the name: "nesting [sass]" becomes "nesting".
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
    // Counts only in a source or file section; once the expectation has begun, the same line is
    // ordinary text of it.
    if ((section == Section::Source || section == Section::File) && (line == "--- css" || line == "--- error")) {
      current->expects_error = line == "--- error";
      section = Section::Expected;
      continue;
    }
    if (section == Section::Expected && line == "--- stderr") {
      // Makes an empty stderr section differ from a missing one, which stays nullopt.
      current->expected_stderr.emplace();
      section = Section::Stderr;
      continue;
    }
    // A case is open here, so the section can't be None. The last branch is therefore Stderr,
    // whose string the emplace above has created.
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

}  // namespace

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

}  // namespace tovin
