#pragma once
// The stylesheet fixtures of tests/fixtures/, read as cases. Each file holds the cases of one
// topic:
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
// main source is "stdin" and loads relative to the top directory).
#include <iosfwd>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "source/input_syntax.h"

namespace tovin {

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

void PrintTo(const FixtureCase& c, std::ostream* os);

// Every case of every fixture file, by file name, then in the order written. A malformed case
// is kept with a note as its expectation, so that it fails visibly.
std::vector<FixtureCase> all_fixture_cases();

}  // namespace tovin
