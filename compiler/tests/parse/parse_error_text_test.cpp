// Whole error texts of failed parses: the parser's message and span through the source map
// into the text a user sees.
#include <gtest/gtest.h>

#include "error/sass_error.h"
#include "source/source_map.h"
#include "lexer/lexer.h"
#include "parse/stylesheet_parser.h"

namespace tovin::parse_error_text_test {
namespace {

std::string error_text(std::string source, InputSyntax syntax = InputSyntax::Scss) {
  SourceMap map;
  SourceFilePtr file = map.add_file("stdin", std::move(source));
  StylesheetParser parser(Lexer::from_file(*file).take_value(), syntax, "stdin", nullptr,
                          SourceSpan::empty_at(file->begin()));
  Result<StylesheetPtr> sheet = parser.parse_stylesheet();
  if (sheet.ok()) return "(parsed)";
  return SassError::from_raw(map, std::move(sheet).take_error(), true)->text();
}

// With nothing read since the expression's start, its span covers the character before
// and the one at the start.
TEST(ParseErrorText, MissingValue) {
  EXPECT_EQ(error_text("a {\n  b: ;\n}\n"),
            "Error: Expected expression.\n"
            "  \u2577\n"
            "2 \u2502   b: ;\n"
            "  \u2502     ^^\n"
            "  \u2575\n"
            "./stdin:2:5\n");
}

// Lines and columns follow the line breaks the parser reads: CR, CR LF and FF each end a line,
// and the excerpt is that line without its break.
TEST(ParseErrorText, EveryLineBreakEndsALine) {
  const std::string expected =
      "Error: Expected expression.\n"
      "  \u2577\n"
      "2 \u2502   b: ;\n"
      "  \u2502     ^^\n"
      "  \u2575\n"
      "./stdin:2:5\n";
  for (const char* br : {"\r", "\r\n", "\f", "\n"}) {
    const std::string b = br;
    EXPECT_EQ(error_text("a {" + b + "  b: ;" + b + "}" + b), expected) << testing::PrintToString(b);
  }
  // A lone CR before a CR LF is a line of its own.
  EXPECT_EQ(error_text("\r\r\n$a: 1;\r\n$b: ;"),
            "Error: Expected expression.\n"
            "  \u2577\n"
            "4 \u2502 $b: ;\n"
            "  \u2502    ^^\n"
            "  \u2575\n"
            "./stdin:4:4\n");
}

TEST(ParseErrorText, PlainCssRefusesSassVariables) {
  EXPECT_EQ(error_text("$a: 1;", InputSyntax::Css),
            "Error: Sass variables aren't allowed in plain CSS.\n"
            "  \u2577\n"
            "1 \u2502 $a: 1;\n"
            "  \u2502 ^^\n"
            "  \u2575\n"
            "./stdin:1:1\n");
}

TEST(ParseErrorText, HostileNestingIsAnError) {
  std::string deep(100000, '(');
  std::string text = error_text("a { b: " + deep + " }");
  EXPECT_EQ(text.substr(0, text.find('\n')), "Error: Nesting too deep.");
}

}  // namespace
}  // namespace tovin::parse_error_text_test
