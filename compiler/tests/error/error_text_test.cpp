/*
 * Checks the text an error shows to the user, the source map that supplies its lines and columns,
 * and the result type that carries errors between functions. The parameterised cases go through
 * one helper, which places a source in a map, raises an error on a byte range of it, resolves that
 * error against the map and returns the text to compare. Further tests cover errors that have no
 * source position and the debug form. The source map tests pin the offsets on which the excerpts
 * depend, and the last part passes errors through nested calls.
 */
#include <gtest/gtest.h>

#include "error/result.h"
#include "error/sass_error.h"
#include "source/source_map.h"

namespace tovin::error_text_test {
namespace {

// One rendering to check. The offsets count from the start of this source, not of the map, and the
// range is half open: 0 to 1 marks one character, while 2 to 2 marks none.
struct ErrorTextCase {
  const char* name;
  std::string source;
  uint32_t begin, end;  // byte offsets into the source
  bool unicode;
  // The complete text including its final newline, so spaces after the gutter bar count too.
  std::string expected;
};

// GoogleTest finds this by its name and signature and uses it to print a parameter. Without it a
// failing case would be shown as the raw bytes of the struct.
void PrintTo(const ErrorTextCase& c, std::ostream* os) { *os << c.name; }

// Builds the error in two steps: the raw one knows only positions, and from_raw looks them up in
// the map to find file, line and column. Because another file comes first, the offsets must be
// added to f->begin().
std::string render(const ErrorTextCase& c, const char* file = "stdin") {
  SourceMap map;
  map.add_file("other.scss", "a {}\n");  // the position space is shared between files
  SourceFilePtr f = map.add_file(file, c.source);
  ErrorPtr raw = SassError::from_text("boom", SourceSpan(f->begin() + c.begin, f->begin() + c.end));
  ErrorPtr resolved = SassError::from_raw(map, std::move(raw), c.unicode);
  return resolved->text();
}

class ErrorText : public ::testing::TestWithParam<ErrorTextCase> {};

TEST_P(ErrorText, WritesTheWholeText) { EXPECT_EQ(render(GetParam()), GetParam().expected); }

// Gives n - 1 short lines, so that text appended to the result stands on line n. For n = 100 that
// is 99 lines of two bytes, hence the 198 added to the offsets in the case that uses it.
std::string lines(int n) {
  std::string s;
  for (int i = 1; i < n; ++i) s += "x\n";
  return s;
}

// Two cases need arithmetic. In the multi-line one the span begins at column 9 and ends at column
// 1 of the next line, counted from zero, so 8 carets are drawn under the first line only. In the
// code point one the two letters before $ take 2 + 3 bytes, so byte 5 is the third column.
INSTANTIATE_TEST_SUITE_P(
    Cases, ErrorText,
    ::testing::Values(
        ErrorTextCase{"FirstLineUnicode", "a {b: c}\n", 0, 1, true,
                      "Error: boom\n"
                      "  \u2577\n"
                      "1 \u2502 a {b: c}\n"
                      "  \u2502 ^\n"
                      "  \u2575\n"
                      "./stdin:1:1\n"},
        ErrorTextCase{"FirstLineAscii", "a {b: c}\n", 0, 1, false,
                      "Error: boom\n"
                      "  ,\n"
                      "1 | a {b: c}\n"
                      "  | ^\n"
                      "  '\n"
                      "  stdin 1:1  root stylesheet\n"},
        ErrorTextCase{"HundredthLineWidensGutter", lines(100) + "a {b: $c}", 198 + 6, 198 + 8, true,
                      "Error: boom\n"
                      "    \u2577\n"
                      "100 \u2502 a {b: $c}\n"
                      "    \u2502       ^^\n"
                      "    \u2575\n"
                      "./stdin:100:7\n"},
        ErrorTextCase{"EmptySpanNoCaret", "a {}", 2, 2, false,
                      "Error: boom\n"
                      "  ,\n"
                      "1 | a {}\n"
                      "  |   \n"
                      "  '\n"
                      "  stdin 1:3  root stylesheet\n"},
        ErrorTextCase{"MultiLineUsesColumnDifference", "abcdefghijk\nxyz\n", 9, 13, true,
                      "Error: boom\n"
                      "  \u2577\n"
                      "1 \u2502 abcdefghijk\n"
                      "  \u2502          ^^^^^^^^\n"
                      "  \u2575\n"
                      "./stdin:1:10\n"},
        ErrorTextCase{"CrLfStripped", "a {}\r\nb {}\r\n", 6, 7, true,
                      "Error: boom\n"
                      "  \u2577\n"
                      "2 \u2502 b {}\n"
                      "  \u2502 ^\n"
                      "  \u2575\n"
                      "./stdin:2:1\n"},
        ErrorTextCase{"LastLineWithoutNewline", "a\nb {c: d}", 5, 6, true,
                      "Error: boom\n"
                      "  \u2577\n"
                      "2 \u2502 b {c: d}\n"
                      "  \u2502    ^\n"
                      "  \u2575\n"
                      "./stdin:2:4\n"},
        ErrorTextCase{"TabCountsOneColumn", "\t$x", 1, 3, true,
                      "Error: boom\n"
                      "  \u2577\n"
                      "1 \u2502 \t$x\n"
                      "  \u2502  ^^\n"
                      "  \u2575\n"
                      "./stdin:1:2\n"},
        ErrorTextCase{"ColumnsCountCodePoints", "\u00e9\u4e2d$x", 5, 7, false,
                      "Error: boom\n"
                      "  ,\n"
                      "1 | \u00e9\u4e2d$x\n"
                      "  |   ^^\n"
                      "  '\n"
                      "  stdin 1:3  root stylesheet\n"},
        ErrorTextCase{"SpanAtEndOfInput", "a {", 3, 3, true,
                      "Error: boom\n"
                      "  \u2577\n"
                      "1 \u2502 a {\n"
                      "  \u2502    \n"
                      "  \u2575\n"
                      "./stdin:1:4\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// These errors have no place in a source, so the text is a single line without an excerpt. The
// detail given for bad UTF-8 does not appear in it, and resolving an I/O error against a map
// leaves its kind as it was.
TEST(ErrorText, OtherKinds) {
  EXPECT_EQ(SassError::from_io_error(OsError{2, "File not found"})->text(), "Error: File not found\n");
  EXPECT_EQ(SassError::from_utf8_error("bad byte at 3")->text(), "Error: Invalid UTF-8.\n");
  SourceMap map;
  ErrorPtr io = SassError::from_raw(map, SassError::from_io_error(OsError{0, "x"}), true);
  EXPECT_TRUE(std::holds_alternative<SassError::IoError>(io->kind));
}

// The debug form of an unresolved error shows bare positions, and quotes inside the message are
// escaped.
TEST(ErrorText, DebugText) {
  std::string out;
  SassError::from_text("a \"b\"", SourceSpan(1, 3))->write_debug(out);
  EXPECT_EQ(out, "SassError { kind: Raw(\"a \\\"b\\\"\", SourceSpan { begin: 1, end: 3 }) }");
}

// Position 0 belongs to no file. The first file covers 1 to 6, and the next starts at 7 rather
// than 6, so a position just past the last byte, where an error at the end of input points, still
// finds its own file.
TEST(SourceMap, FilesShareOnePositionSpace) {
  SourceMap map;
  auto a = map.add_file("a", "12345");
  auto b = map.add_file("b", "xy");
  EXPECT_EQ(a->span(), SourceSpan(1, 6));
  EXPECT_EQ(b->span(), SourceSpan(7, 9));
  EXPECT_EQ(map.file_at(6), a);
  EXPECT_EQ(map.file_at(7), b);
  EXPECT_EQ(map.file_at(0), nullptr);
  EXPECT_EQ(map.file_at(10), nullptr);
}

// CR, CR LF, form feed and LF each end a line here, which makes five lines out of ten bytes. Lines
// and columns count from zero, and line_text keeps the line break.
TEST(SourceMap, LinesEndAtEveryLineBreak) {
  SourceMap map;
  auto f = map.add_file("f", "a\rb\r\nc\fd\ne");
  struct Case {
    uint32_t offset, line, column;
  };
  // The LF of a CR LF still belongs to the line the CR ends.
  for (Case c : {Case{0, 0, 0}, Case{2, 1, 0}, Case{4, 1, 2}, Case{5, 2, 0}, Case{7, 3, 0}, Case{9, 4, 0}}) {
    SourceLocation loc;
    ASSERT_TRUE(map.locate(SourceSpan::empty_at(f->begin() + c.offset), loc));
    EXPECT_EQ(loc.begin_line, c.line) << c.offset;
    EXPECT_EQ(loc.begin_column, c.column) << c.offset;
  }
  EXPECT_EQ(f->line_count(), 5u);
  EXPECT_EQ(f->line_text(1), "b\r\n");
  EXPECT_EQ(f->line_text(2), "c\f");
  EXPECT_EQ(f->line_text(4), "e");
}

Result<int> half(int n) {
  if (n % 2) return SassError::from_text("odd", SourceSpan());
  return n / 2;
}

// The first TOVIN_TRY leaves the function when half fails, so the second call sees only a good
// value: 8 gives 4 and then 2, while 6 gives 3, on which the second call fails.
Result<int> quarter(int n) {
  int h = TOVIN_TRY(half(n));
  return TOVIN_TRY(half(h));
}

// Here the macro stands as a statement: the value is dropped and only a failure matters, although
// the function returns a Status and not a Result<int>.
Status check_even(int n) {
  TOVIN_TRY(half(n));
  return ok_status();
}

TEST(ResultTest, PropagatesErrorsUnchanged) {
  EXPECT_EQ(quarter(8).value(), 2);
  Result<int> r = quarter(6);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().message(), "odd");
  EXPECT_TRUE(check_even(2).ok());
  EXPECT_FALSE(check_even(3).ok());
}

}  // namespace
}  // namespace tovin::error_text_test
