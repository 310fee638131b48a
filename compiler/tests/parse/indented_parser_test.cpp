// The indented syntax at the level of the syntax tree: what the comment statements hold and
// cover, which statements lines become, and hostile indentation. The CSS that indented
// stylesheets compile to, and the error texts, are in fixtures/indented_syntax.txt.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ast/ast.h"
#include "error/sass_error.h"
#include "lexer/lexer.h"
#include "parse/stylesheet_parser.h"
#include "source/source_map.h"
#include "support/narrow_stack.h"
#include "utils/debug_text.h"

namespace tovin::indented_parser_test {
namespace {

struct Parsed {
  SourceMap map;
  SourceFilePtr file;
  Result<StylesheetPtr> result = ErrorPtr(SassError::from_text("not parsed", {}));

  std::string span_text(SourceSpan span) const {
    return file->text().substr(span.begin - file->begin(), span.length());
  }
};

std::unique_ptr<Parsed> parse_sass(std::string_view source) {
  auto parsed = std::make_unique<Parsed>();
  parsed->file = parsed->map.add_file("stdin", std::string(source));
  Result<Lexer> lexer = Lexer::from_file(*parsed->file);
  EXPECT_TRUE(lexer.ok());
  StylesheetParser parser(std::move(lexer).take_value(), InputSyntax::Indented, "stdin", nullptr,
                          SourceSpan::empty_at(parsed->file->begin()));
  parsed->result = parser.parse_stylesheet();
  return parsed;
}

std::string trace_name(std::string_view source) {
  std::string name;
  debug_quoted(name, source);
  return name;
}

// Interpolations as their text with "#{...}" standing for each expression part.
std::string text_of(const Interpolation& text) {
  std::string out;
  for (const InterpolationPart& part : text.contents) {
    if (std::optional<std::string_view> s = part.as_string()) {
      out += *s;
    } else {
      out += "#{...}";
    }
  }
  return out;
}

// Statements by kind, with the text that tells them apart.
std::string outline(const AstBody& body) {
  std::string out;
  for (const AstStmt& stmt : body) {
    if (!out.empty()) out += ' ';
    if (const auto* rule = stmt.get_if<AstRuleSet>()) {
      out += "rule(" + text_of(rule->selector()) + ")";
      if (!rule->body().empty()) out += "{" + outline(rule->body()) + "}";
    } else if (const auto* style = stmt.get_if<AstStyle>()) {
      out += "style(" + text_of(style->name()) + ")";
    } else if (const auto* mixin = stmt.get_if<AstMixin>()) {
      out += "mixin(" + std::string(mixin->name.as_str()) + "){" + outline(mixin->body) + "}";
    } else if (const auto* include = stmt.get_if<AstInclude>()) {
      out += "include(" + std::string(include->name.node.as_str()) + ")";
    } else if (stmt.get_if<AstSilentComment>()) {
      out += "silent";
    } else if (stmt.get_if<AstLoudComment>()) {
      out += "loud";
    } else if (const auto* unknown = stmt.get_if<AstUnknownAtRule>()) {
      out += "@" + text_of(unknown->name);
    } else if (const auto* if_rule = stmt.get_if<AstIf>()) {
      out += "if(" + std::to_string(if_rule->if_clauses.size()) + (if_rule->else_clause ? " else)" : ")");
    } else {
      out += "other";
    }
  }
  return out;
}

TEST(IndentedParser, SilentCommentsRunOverTheirDeeperLines) {
  struct Case {
    const char* source;
    std::vector<std::string> texts;  // of each comment
    std::vector<std::string> spans;
  };
  const Case cases[] = {
      // Lines at the comment's indentation go on only when they start with "//".
      {"// a\n// b", {"// a\n// b\n"}, {"// a\n// b"}},
      {"// a\n\n// b", {"// a\n", "// b\n"}, {"// a", "// b"}},
      // Deeper lines keep their indentation beyond the prefix's width as spaces.
      {"// a\n   b\n  c\n      d", {"// a\n// b\n//c\n//    d\n"}, {"// a\n   b\n  c\n      d"}},
      {"/// a\n    b", {"/// a\n/// b\n"}, {"/// a\n    b"}},
      // A deeper line, then another "//" line at the comment's indentation.
      {"// a\n    b\n// c\n", {"// a\n//  b\n// c\n"}, {"// a\n    b\n// c"}},
      // Blank lines before a deeper line do not end the comment.
      {"// a\n\n  b", {"// a\n//b\n"}, {"// a\n\n  b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(trace_name(c.source));
    auto p = parse_sass(c.source);
    ASSERT_TRUE(p->result.ok()) << p->result.error().message();
    const AstBody& body = p->result.value()->body;
    ASSERT_EQ(body.size(), c.texts.size());
    for (size_t i = 0; i < body.size(); ++i) {
      const auto* comment = body[i].get_if<AstSilentComment>();
      ASSERT_NE(comment, nullptr);
      EXPECT_EQ(comment->text, c.texts[i]);
      EXPECT_EQ(p->span_text(comment->span), c.spans[i]);
    }
  }
}

TEST(IndentedParser, LoudCommentsAreRebuiltWithStars) {
  struct Case {
    const char* source;
    const char* text;
    const char* span;
  };
  const Case cases[] = {
      {"/* a */", "/* a */", "/* a */"},
      {"/* a", "/* a */", "/* a"},
      {"/*  a */  ", "/*  a */  ", "/*  a */  "},
      // Text after "/*" on its own line starts on the next line, behind one space.
      {"/*\n  a\n  b */", "/* a\n * b */", "/*\n  a\n  b */"},
      // Blank lines become lines of a star; indentation beyond 3 is kept as spaces.
      {"/* a\n\n\n   b", "/* a\n *\n *\n * b */", "/* a\n\n\n   b"},
      {"/* a\n       b", "/* a\n *     b */", "/* a\n       b"},
      // Trailing whitespace does not hide a closing "*/"; an expression part does.
      {"/* a\n  b */  ", "/* a\n * b */  ", "/* a\n  b */  "},
      {"/* #{1}", "/* #{...} */", "/* #{1}"},
      {"/* #{1} */", "/* #{...} */", "/* #{1} */"},
      // The star of the opening does not close it.
      {"/*/", "/*/ */", "/*/"},
      {"/**/", "/**/", "/**/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(trace_name(c.source));
    auto p = parse_sass(c.source);
    ASSERT_TRUE(p->result.ok()) << p->result.error().message();
    const AstBody& body = p->result.value()->body;
    ASSERT_EQ(body.size(), 1u);
    const auto* comment = body[0].get_if<AstLoudComment>();
    ASSERT_NE(comment, nullptr);
    EXPECT_EQ(text_of(comment->text), c.text);
    EXPECT_EQ(p->span_text(comment->span), c.span);
  }
}

TEST(IndentedParser, LinesBecomeStatements) {
  struct Case {
    const char* source;
    const char* outline;
  };
  const Case cases[] = {
      // "name:value" without a space is a selector; a backslash forces one.
      {"a\n  b:c\n  \\d: e\n  f: g", "rule(a\n){rule(b:c\n) rule(d: e\n) style(f)}"},
      {"\\a: b", "rule(a: b\n)"},
      // The mixin and include shorthands; "+" before anything but an identifier is a combinator.
      {"=m\n  a: b\n+m\na\n  + b\n  +m", "mixin(m){style(a)} include(m) rule(a\n){rule(+ b\n) include(m)}"},
      // Selector lines that end with a comma go on; comments in them are dropped.
      {"a, // x\n  b /* y */\n  c: d", "rule(a, \n  b \n){style(c)}"},
      // An @else chain takes lines at the @if's indentation only, in any letter case.
      {"@if a\n@ELSE IF b\n@else\n@foo", "if(2 else) @foo"},
      {"@if a\n@elseif b", "if(1) @elseif"},
      {"@if a\n  @if b\n    x: 1\n  @else\n    x: 2\n@else\n  x: 3", "if(1 else)"},
      // Module rules may follow one another across comments.
      {"@use \"a\"\n// c\n@forward \"b\"", "other silent other"},
      // Blank lines and lines of blanks between statements are skipped.
      {"a\n\n  \n\t\n  b: c\n\n  d: e\n", "rule(a\n){style(b) style(d)}"},
      {"a\r\n  b: c\r\n", "rule(a\n){style(b)}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(trace_name(c.source));
    auto p = parse_sass(c.source);
    ASSERT_TRUE(p->result.ok()) << p->result.error().message();
    EXPECT_EQ(outline(p->result.value()->body), c.outline);
  }
}

TEST(IndentedParser, BlanksAndCommentsMayEndAnyStatementLine) {
  const char* const sources[] = {
      "a\n  @extend .b !optional \n  c: d",
      "=m\n  @content(1)\t// c\n  a: b",
      "@use \"a\" with ($b: 1) /* c */ ",
      "@charset \"utf-8\"  // c\na\n  b: c",
      "$a: 1 !default ",
  };
  for (const char* source : sources) {
    SCOPED_TRACE(trace_name(source));
    auto p = parse_sass(source);
    EXPECT_TRUE(p->result.ok()) << p->result.error().message();
  }
}

TEST(IndentedParser, ErrorPositions) {
  struct Case {
    const char* source;
    const char* message;
    const char* at;  // the text from where the error's span begins
  };
  const Case cases[] = {
      {"a\n  b: c\n\n\tb: c", "Expected spaces, was tabs.", "\n\n\tb: c"},
      {"a\n\t\tb: c\n\n\t b: c", "Tabs and spaces may not be mixed.", "\n\n\t b: c"},
      {"a\n  b\n      c: d\n    e: f", "Inconsistent indentation, expected 6 spaces.", "e: f"},
      {"$a: 1;", "semicolons aren't allowed in the indented syntax.", ";"},
      {"@extend .a\n  b", "@extend may only be used within style rules.", "@extend .a\n  b"},
      {"a\n  @extend .b\n    c", "Nothing may be indented here", "\n    c"},
      {"a\n  b: c /* d\n  e: f", "expected */.", "\n  e: f"},
      {"a /* b", "expected */.", "b"},
      {"a\n  b: c /* d *\n  e: f", "expected */.", "\n  e: f"},
      {"a !b\n  c: d", "Expected newline.", "!b\n  c: d"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(trace_name(c.source));
    auto p = parse_sass(c.source);
    ASSERT_FALSE(p->result.ok());
    EXPECT_EQ(p->result.error().message(), c.message);
    const SourceSpan* span = p->result.error().span();
    ASSERT_NE(span, nullptr);
    const std::string_view source(c.source);
    EXPECT_EQ(source.substr(span->begin - p->file->begin()), c.at);
  }
}

TEST(IndentedParser, DeepIndentationIsAnErrorNotADeepStack) {
  std::string source;
  for (int depth = 0; depth < 400; ++depth) source += std::string(static_cast<size_t>(depth), ' ') + "a\n";
  {
    // The stack's floor stops it as the count would stop a deeper text.
    testing_stack::NarrowStack narrow(32 << 10);
    auto p = parse_sass(source);
    ASSERT_FALSE(p->result.ok());
    EXPECT_EQ(p->result.error().message(), "Nesting too deep.");
  }

  source.clear();
  for (int depth = 0; depth < 100; ++depth) source += std::string(static_cast<size_t>(depth), ' ') + "a\n";
  auto p = parse_sass(source);
  ASSERT_TRUE(p->result.ok()) << p->result.error().message();
}

// A selector that starts with an empty string has an interpolation of no parts: reading it
// must not step from the list's missing storage.
TEST(IndentedParser, EmptyStringSelectorsAreRead) {
  auto p = parse_sass("''*");
  EXPECT_TRUE(p->result.ok()) << p->result.error().message();
}

}  // namespace
}  // namespace tovin::indented_parser_test
