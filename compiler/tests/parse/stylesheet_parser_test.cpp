/*
 * Runs the stylesheet parser on small sources and checks the statements, errors and spans it
 * produces. parse() puts a source into a source map, lexes it, parses it and returns the result
 * together with the map and file that its spans refer to. The outline() overloads call each other
 * to turn the tree into compact text, which check_outlines() compares with an expected string;
 * check_errors() compares a message and its start position instead. Tests that need the parser
 * itself, for its flags or for a single method, build it directly from a string.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ast/ast.h"
#include "error/sass_error.h"
#include "source/source_map.h"
#include "lexer/lexer.h"
#include "options/compile_options.h"
#include "parse/stylesheet_parser.h"
#include "utils/debug_text.h"

namespace tovin::stylesheet_parser_test {
namespace {

// ---- Parsing a source ----------------------------------------------------------------------

struct Parsed {
  // Map and file are kept beside the result because spans are bare offsets: span_text() needs the
  // file, and check_errors() needs the map, to make sense of them.
  SourceMap map;
  SourceFilePtr file;
  // Starts as a failure, so a result that was never assigned cannot pass for an empty stylesheet.
  Result<StylesheetPtr> result = ErrorPtr(SassError::from_text("not parsed", {}));
};

// Parses one source as a file named path. The same path goes to the parser, which derives the
// stylesheet's url from it; null options leave that path as it is.
std::unique_ptr<Parsed> parse(InputSyntax syntax, std::string_view source, const CompileOptions* options = nullptr,
                              std::string path = "stdin") {
  auto parsed = std::make_unique<Parsed>();
  parsed->file = parsed->map.add_file(path, std::string(source));
  Result<Lexer> lexer = Lexer::from_file(*parsed->file);
  // Not a fatal check, because gtest's ASSERT macros can only be used in functions that return
  // void.
  EXPECT_TRUE(lexer.ok());
  // The last argument is an empty span at the start of the file, so it lies in the file's own
  // range of offsets and not at zero.
  StylesheetParser parser(std::move(lexer).take_value(), syntax, path, options,
                          SourceSpan::empty_at(parsed->file->begin()));
  parsed->result = parser.parse_stylesheet();
  return parsed;
}

// The source text a span covers.
std::string span_text(const Parsed& p, SourceSpan span) {
  // Span offsets count across the whole source map, so the file's start is subtracted to get a
  // position in its text.
  return p.file->text().substr(span.begin - p.file->begin(), span.length());
}

// ---- A compact outline of statements -------------------------------------------------------
// Interpolations print as their text with "#{...}" around expression parts; strings print as
// their text (quoted ones in double quotes), numbers as number and unit, lists by their
// separator, variables as $name; other expressions print their debug text.

void outline(std::string& out, const AstExpr& expr);

void outline(std::string& out, const Interpolation& text) {
  for (const InterpolationPart& part : text.contents) {
    // A part is either text or an expression. Only expressions get "#{...}" here, so a name that
    // the parser stores as an expression shows it even where the source has none: "(with:all)"
    // prints as "(#{with}: #{all})".
    if (std::optional<std::string_view> s = part.as_string()) {
      out += *s;
    } else {
      out += "#{";
      outline(out, part.as_expr()->node);
      out += '}';
    }
  }
}

void outline(std::string& out, const AstExpr& expr) {
  if (const auto* s = expr.get_if<StringLiteral>()) {
    // The kind of quote is not kept apart: 'x' and "x" both print in double quotes. The text
    // between them is not escaped again.
    bool quoted = s->value.quotes == QuoteKind::Quoted;
    if (quoted) out += '"';
    outline(out, s->value.text);
    if (quoted) out += '"';
  } else if (const auto* n = expr.get_if<NumberExpr>()) {
    FuzzyFloat::write_text(out, n->n.value, false);
    n->unit.write_text(out);
  } else if (const auto* list = expr.get_if<ListExpr>()) {
    // Only the comma is told apart; a list with another separator prints with single spaces. A
    // test that depends on such a separator has to look at the list itself.
    const char* sep = list->separator == ListSeparator::Comma ? ", " : " ";
    for (size_t i = 0; i < list->elems.size(); ++i) {
      if (i) out += sep;
      outline(out, list->elems[i].node);
    }
  } else if (const auto* v = expr.get_if<VariableExpr>()) {
    out += '$';
    out += v->name.node.as_str();
  } else {
    expr.write_debug(out);
  }
}

// Declared ahead because a statement prints its block and a block prints its statements.
void outline(std::string& out, const AstBody& body);

// Prints one statement as a short tag with its parts in parentheses, followed by its block if it
// has one. Texts are printed untrimmed, so "a {}" gives "rule(a ){}" with the space before the
// brace. A change to the format here changes the expected strings in the tables below.
void outline(std::string& out, const AstStmt& stmt) {
  if (const auto* r = stmt.get_if<AstRuleSet>()) {
    out += "rule(";
    outline(out, r->selector());
    out += ")";
    outline(out, r->body());
  } else if (const auto* s = stmt.get_if<AstStyle>()) {
    out += "style(";
    outline(out, s->name());
    // A declaration such as "font: { ... }" has a block but no value, and prints as "style(font)"
    // followed by the block.
    if (s->has_value()) {
      out += ": ";
      // A value may be held as a plain word instead of an expression. Both forms print alike, so
      // the tables do not show which one the parser chose.
      if (std::optional<std::string_view> word = s->plain_value()) {
        out += *word;
      } else {
        outline(out, s->value_expression()->node);
      }
    }
    out += ")";
    if (!s->body().empty()) outline(out, s->body());
  } else if (const auto* v = stmt.get_if<AstVariableDecl>()) {
    out += "var(";
    if (v->namespace_) {
      out += v->namespace_->node.as_str();
      out += '.';
    }
    out += '$';
    out += v->name.as_str();
    out += ": ";
    outline(out, v->value);
    // The flags print in this fixed order whatever the source order, and a repeated flag prints
    // once, since each is a single bool.
    if (v->is_guarded) out += " !default";
    if (v->is_global) out += " !global";
    out += ")";
  } else if (const auto* c = stmt.get_if<AstLoudComment>()) {
    out += "loud(";
    outline(out, c->text);
    out += ")";
  } else if (const auto* c = stmt.get_if<AstSilentComment>()) {
    out += "silent(" + std::string(c->text) + ")";
  } else if (const auto* u = stmt.get_if<AstUnknownAtRule>()) {
    out += "@";
    outline(out, u->name);
    out += "(";
    // The square brackets tell a missing value from a present one: "@foo;" prints "@foo()" and
    // "@foo bar;" prints "@foo([bar])".
    if (u->value) {
      out += '[';
      outline(out, *u->value);
      out += ']';
    }
    out += ")";
    // A rule ended by ";" has no body and prints no braces, while an empty block prints "{}".
    if (u->body) outline(out, *u->body);
  } else if (const auto* e = stmt.get_if<AstExtendRule>()) {
    out += "extend(";
    outline(out, e->value);
    // The selector keeps the space that stood before the flag, hence the two spaces in the
    // expected "extend(.a  !optional)".
    if (e->is_optional) out += " !optional";
    out += ")";
  } else if (const auto* a = stmt.get_if<AstAtRootRule>()) {
    out += "at-root(";
    // Without a query the parentheses stay empty. A selector written after @at-root is not a
    // query: it becomes a style rule inside the body, as in "at-root(){rule(.a ){}}".
    if (a->query) outline(out, a->query->node);
    out += ")";
    outline(out, a->body);
  } else if (const auto* d = stmt.get_if<AstDebugRule>()) {
    out += "debug(";
    outline(out, d->value);
    out += ")";
  } else if (const auto* w = stmt.get_if<AstWarn>()) {
    out += "warn(";
    outline(out, w->value);
    out += ")";
  } else if (const auto* e = stmt.get_if<AstErrorRule>()) {
    out += "error(";
    outline(out, e->value);
    out += ")";
  } else {
    // Statements without a tag of their own fall back to their debug text, so a table with such a
    // statement would depend on that format.
    stmt.write_debug(out);
  }
}

void outline(std::string& out, const AstBody& body) {
  out += '{';
  for (size_t i = 0; i < body.size(); ++i) {
    if (i) out += ' ';
    outline(out, body[i]);
  }
  out += '}';
}

// The form for a whole stylesheet: statements joined by spaces without the braces that the
// two-argument overload puts around a nested block. An empty source gives an empty string.
std::string outline(const AstBody& body) {
  std::string out;
  for (size_t i = 0; i < body.size(); ++i) {
    if (i) out += ' ';
    outline(out, body[i]);
  }
  return out;
}

// ---- Fixture tables ------------------------------------------------------------------------

constexpr InputSyntax kScss = InputSyntax::Scss;
constexpr InputSyntax kCss = InputSyntax::Css;

struct OutlineCase {
  InputSyntax syntax;
  std::string source;
  std::string expected;
};

// Parses each source and compares its outline. A source that fails to parse ends the whole table,
// as there is no tree to print; a wrong outline is reported and the next case still runs.
void check_outlines(const std::vector<OutlineCase>& cases) {
  for (const OutlineCase& c : cases) {
    std::string name;
    // Quoting makes newlines, tabs and bytes such as a byte order mark visible in the trace.
    debug_quoted(name, c.source);
    SCOPED_TRACE((c.syntax == kCss ? "css " : "scss ") + name);
    auto p = parse(c.syntax, c.source);
    ASSERT_TRUE(p->result.ok()) << p->result.error().message();
    EXPECT_EQ(outline(p->result.value()->body), c.expected);
  }
}

// An error: its message and where it starts, as 1-based line:column.
struct ErrorCase {
  InputSyntax syntax;
  std::string source;
  std::string message;
  std::string at;
};

// Expects each source to fail, and compares the message and the start of the span. The end of the
// span is not checked here; MisplacedRuleSpansTheWholeRule does that for the rules where it
// matters.
void check_errors(const std::vector<ErrorCase>& cases) {
  for (const ErrorCase& c : cases) {
    std::string name;
    debug_quoted(name, c.source);
    SCOPED_TRACE((c.syntax == kCss ? "css " : "scss ") + name);
    auto p = parse(c.syntax, c.source);
    // The outline after << is evaluated only when the check fails, that is when there is a tree,
    // so value() is not called on an error.
    ASSERT_FALSE(p->result.ok()) << outline(p->result.value()->body);
    EXPECT_EQ(p->result.error().message(), c.message);
    // span() returns a pointer that is dereferenced two lines below, so a null one has to end the
    // test first.
    ASSERT_NE(p->result.error().span(), nullptr);
    SourceLocation loc;
    ASSERT_TRUE(p->map.locate(*p->result.error().span(), loc));
    // locate() counts lines and columns from zero, the tables from one.
    EXPECT_EQ(std::to_string(loc.begin_line + 1) + ":" + std::to_string(loc.begin_column + 1), c.at);
  }
}

// ---- Entry and top level -------------------------------------------------------------------

TEST(StylesheetParserTest, SyntaxByPath) {
  // The text after the last dot decides, in any case, so "a.b/c.css.scss" is SCSS. A file name
  // that begins with its only dot has no extension: ".sass" and "dir/.css" are SCSS, as are names
  // with an unknown extension or none.
  struct Case {
    std::string path;
    InputSyntax syntax;
  } cases[] = {
      {"a/b.sass", InputSyntax::Indented}, {"b.SASS", InputSyntax::Indented}, {"b.scss", kScss},
      {"b.css", kCss},                     {"b.Css", kCss},                   {"a.b/c.css.scss", kScss},
      {"b", kScss},                        {".sass", kScss},                  {"dir/.css", kScss},
      {"stdin", kScss},                    {"b.", kScss},                     {"b.\xff", kScss},
  };
  for (const Case& c : cases) EXPECT_EQ(input_syntax_for_path(c.path), c.syntax) << c.path;
}

TEST(StylesheetParserTest, PlainCssImportUrls) {
  // The ending and the scheme match in any case. Very short urls are refused even where the
  // pattern fits: "//a" and ".css" are not plain CSS, while "//host" and "a.css" are.
  struct Case {
    std::string url;
    bool plain;
  } cases[] = {
      {"//a", false},      {"a.css", true},     {"a.CSS", true},    {"HTTP://x", true}, {"https://a", true},
      {"//host", true},    {".css", false},     {"a.scss", false},  {"ftp://x", false}, {"a/b", false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_plain_css_import(c.url), c.plain) << c.url;
}

// A file system that canonicalizes by prefixing "/canon/", or fails; with a base of its own,
// the base url of a path is "/base/" and the path.
class FakeFs final : public Fs {
 public:
  explicit FakeFs(bool fail, bool own_base = false) : fail_(fail), own_base_(own_base) {}
  void write_debug(std::string& out) const override { out += "FakeFs"; }
  bool is_dir(const std::string&) override { return false; }
  bool is_file(const std::string&) override { return false; }
  // The source is handed over in memory, so the parser has no need to read a file; a read would
  // fail.
  OsResult<std::string> read(const std::string&) override { return OsError{2, "No such file"}; }
  OsResult<std::string> canonicalize(const std::string& path) override {
    if (fail_) return OsError{2, "No such file"};
    return "/canon/" + path;
  }
  // Without a base of its own this goes through canonicalize() and so fails when that does. With
  // one, fail_ is not consulted.
  OsResult<std::string> base_url(const std::string& path) override {
    return own_base_ ? OsResult<std::string>("/base/" + path) : canonicalize(path);
  }

 private:
  bool fail_;
  bool own_base_;
};

TEST(StylesheetParserTest, UrlIsCanonicalizedOrKept) {
  CompileOptions options;
  options.fs = Rc<Fs>(new FakeFs(false));
  auto p = parse(kScss, "", &options, "a.scss");
  ASSERT_TRUE(p->result.ok());
  EXPECT_EQ(p->result.value()->url, "/canon/a.scss");

  // A path the file system cannot resolve is no parse error; the url is then the path as given.
  options.fs = Rc<Fs>(new FakeFs(true));
  p = parse(kScss, "", &options, "a.scss");
  ASSERT_TRUE(p->result.ok());
  EXPECT_EQ(p->result.value()->url, "a.scss");

  // The url is the base the file system keeps for the file, not its canonical path.
  options.fs = Rc<Fs>(new FakeFs(false, true));
  p = parse(kScss, "", &options, "a.scss");
  ASSERT_TRUE(p->result.ok());
  EXPECT_EQ(p->result.value()->url, "/base/a.scss");

  // Without options there is no file system to ask, so the path is kept. The same parse shows that
  // the CSS syntax marks the stylesheet as plain CSS.
  p = parse(kCss, "a {}", nullptr, "b.css");
  ASSERT_TRUE(p->result.ok());
  EXPECT_TRUE(p->result.value()->is_plain_css);
  EXPECT_EQ(p->result.value()->url, "b.css");
}

TEST(StylesheetParserTest, TopLevel) {
  // Cases for what may stand at the top level. A byte order mark and stray semicolons leave no
  // statement, "_" in a variable name becomes "-", so $a_b prints as $a-b, and silent comments on
  // adjoining lines become one statement that holds the last line's text. A blank line does not
  // produce a statement either.
  check_outlines({
      {kScss, "", ""},
      {kScss, "\xEF\xBB\xBF", ""},
      {kScss, "\xEF\xBB\xBF a {}", "rule(a ){}"},
      {kScss, "@charset \"utf-8\";", ""},
      {kScss, "@charset 'x'; a {}", "rule(a ){}"},
      {kCss, "@charset \"utf-8\"; a {}", "rule(a ){}"},
      // Only "@charset" exactly is dropped.
      {kScss, "@CHARSET \"x\";", "@CHARSET([\"x\"])"},
      {kScss, "a { @charset \"x\"; }", "rule(a ){@charset([\"x\"])}"},
      {kScss, ";;; a {} ;", "rule(a ){}"},
      {kScss, "$a_b: 1;", "var($a-b: 1)"},
      {kScss, "$a: 1 !default !global;", "var($a: 1 !default !global)"},
      {kScss, "$a: 1 !global !global", "var($a: 1 !global)"},
      {kScss, "ns.$a: 1;", "var(ns.$a: 1)"},
      {kScss, "$a: 1;\n$b: 2", "var($a: 1) var($b: 2)"},
      {kScss, "/* a #{1} b */", "loud(/* a #{1} b */)"},
      {kScss, "/* a **/ a {}", "loud(/* a **/) rule(a ){}"},
      {kCss, "/* a */ a {}", "loud(/* a */) rule(a ){}"},
      {kScss, "// one\n  // two\n\t// three\na {}", "silent( three) rule(a ){}"},
      {kScss, "// one\n\n/* x */", "silent( one) loud(/* x */)"},
  });
}

TEST(StylesheetParserTest, TopLevelErrors) {
  check_errors({
      {kScss, "@charsetx \"a\";", "Expected \"charset\".", "1:2"},
      {kScss, "@charset x;", "Expected string.", "1:11"},
      {kScss, "@charset \"x", "Expected \".", "1:11"},
      {kCss, "@charset 'x\n';", "Expected '.", "1:12"},
      {kScss, "$a: 1 !foo;", "Invalid flag name.", "1:8"},
      {kScss, "$a: 1 !Default;", "Invalid flag name.", "1:8"},
      {kScss, "ns.$_a: 1;", "Private members can't be accessed from outside their modules.", "1:1"},
      {kScss, "ns.$a: 1 !global;", "!global isn't allowed for variables in other modules.", "1:11"},
      {kScss, "$a 1;", "expected \":\".", "1:4"},
      {kScss, "$a: 1 2 {", "expected \";\".", "1:9"},
      {kScss, "/* a", "expected more input.", "1:4"},
      {kCss, "a {}\n$a: 1;", "Sass variables aren't allowed in plain CSS.", "2:1"},
      {kCss, "// x\na {}", "Silent comments aren't allowed in plain CSS.", "1:1"},
      {kCss, "/* #{1} */", "Interpolation isn't allowed in plain CSS.", "1:6"},
  });
}

TEST(StylesheetParserTest, SpansOfTopLevelStatements) {
  auto p = parse(kScss, "// a\n  // b\nx {}");
  ASSERT_TRUE(p->result.ok());
  const auto& silent = p->result.value()->body[0].get<AstSilentComment>();
  // The joined comment's span covers both lines, including the newline after the last one,
  // although its text holds only one of them.
  EXPECT_EQ(span_text(*p, silent.span), "// a\n  // b\n");

  p = parse(kScss, "$a: 1 !default ;");
  ASSERT_TRUE(p->result.ok());
  // The span runs up to the ";" and so includes the space before it.
  EXPECT_EQ(span_text(*p, p->result.value()->body[0].get<AstVariableDecl>().span), "$a: 1 !default ");

  p = parse(kScss, "/* x */ ");
  ASSERT_TRUE(p->result.ok());
  EXPECT_EQ(span_text(*p, p->result.value()->body[0].get<AstLoudComment>().span), "/* x */");
}

// ---- Statement dispatch and at-rules -------------------------------------------------------

TEST(StylesheetParserTest, AtRules) {
  // An unknown at-rule keeps its value as raw text up to the "{" or ";", so "bar {" gives "[bar ]"
  // with its space. A ";" inside url( does not end the value. Names that are special in SCSS, such
  // as @else and @use, are ordinary unknown rules in the CSS cases.
  check_outlines({
      // At-rule names compare exactly.
      {kScss, "@EXTEND .a;", "@EXTEND([.a])"},
      {kScss, "@foo;", "@foo()"},
      {kScss, "@foo bar;", "@foo([bar])"},
      {kScss, "@foo bar {a: b}", "@foo([bar ]){style(a: b)}"},
      {kScss, "@foo { a {} }", "@foo(){rule(a ){}}"},
      {kScss, "@#{media} screen {}", "@#{media}([screen ]){}"},
      {kScss, "@-moz-document x {}", "@-moz-document([x ]){}"},
      {kScss, "@foo url(a;b) c;", "@foo([url(a;b) c])"},
      {kScss, "@foo underline url($x) U+0-7F;", "@foo([underline url($x) U+0-7F])"},
      {kScss, "@foo \"a#{1}\" /* c */;", "@foo([\"a#{1}\" /* c */])"},
      {kScss, "a { @extend .a; }", "rule(a ){extend(.a)}"},
      {kScss, "a { @extend .a !optional }", "rule(a ){extend(.a  !optional)}"},
      {kScss, "a { @extend %p-#{1} }", "rule(a ){extend(%p-#{1} )}"},
      {kScss, "@at-root .a {}", "at-root(){rule(.a ){}}"},
      {kScss, "@at-root { .a {} }", "at-root(){rule(.a ){}}"},
      {kScss, "@at-root (without: media) {}", "at-root((#{without}: #{media})){}"},
      {kScss, "@at-root (with:all){}", "at-root((#{with}: #{all})){}"},
      {kScss, "a { @debug 1 }", "rule(a ){debug(1)}"},
      {kScss, "@debug 1 2;", "debug(1 2)"},
      {kScss, "@warn \"w\";", "warn(\"w\")"},
      {kScss, "@error e;", "error(e)"},
      {kScss, "a { ;;; }", "rule(a ){}"},
      {kScss, "+ .a {}", "rule(+ .a ){}"},
      {kScss, "a { > b {} + c {} }", "rule(a ){rule(> b ){} rule(+ c ){}}"},
      {kCss, "@else x;", "@else([x])"},
      {kCss, "@use \"x\";", "@use([\"x\"])"},
      {kCss, "@forward \"x\";", "@forward([\"x\"])"},
      {kCss, "@-moz-document x {}", "@-moz-document([x ]){}"},
      {kCss, "@foo { a: b }", "@foo(){style(a: b)}"},
  });
}

TEST(StylesheetParserTest, AtRuleErrors) {
  // "@foo" does not count as a style rule, so @extend inside it is refused as at the top level. An
  // unclosed block is reported at the last character read: "a { b { c: d }" has 14 characters and
  // fails at 1:14.
  check_errors({
      {kScss, "@extend .a;", "@extend may only be used within style rules.", "1:1"},
      {kScss, "@foo { @extend .a; }", "@extend may only be used within style rules.", "1:8"},
      {kScss, "a { @extend .a !important; }", "Expected \"optional\".", "1:16"},
      {kScss, "@else x;", "This at-rule is not allowed here.", "1:1"},
      {kScss, "@return x {", "This at-rule is not allowed here.", "1:1"},
      {kScss, "a { @return 1; }", "This at-rule is not allowed here.", "1:5"},
      {kScss, "@foo !x;", "expected \";\".", "1:6"},
      {kScss, "@foo bar !x;", "expected \";\".", "1:10"},
      {kScss, "}", "unmatched \"}\".", "1:1"},
      {kScss, "a { b {} } }", "unmatched \"}\".", "1:12"},
      {kScss, "a {", "expected \"}\".", "1:3"},
      {kScss, "a { b { c: d }", "expected \"}\".", "1:14"},
      {kScss, "@at-root (without: media {}", "expected \")\".", "1:26"},
      {kScss, "@foo \\", "expected more input.", "1:6"},
      // Misplaced rules are reported after the whole rule is read.
      {kCss, "a {}\n@if $x == 1 { b: c }", "This at-rule isn't allowed in plain CSS.", "2:1"},
      {kCss, "@mixin m { }", "This at-rule isn't allowed in plain CSS.", "1:1"},
      {kCss, "@return x;", "This at-rule isn't allowed in plain CSS.", "1:1"},
      {kCss, "a { @extend .b; }", "This at-rule isn't allowed in plain CSS.", "1:5"},
      {kCss, "@at-root a {}", "This at-rule isn't allowed in plain CSS.", "1:1"},
      {kCss, "@#{a} {}", "Interpolation isn't allowed in plain CSS.", "1:4"},
  });
}

TEST(StylesheetParserTest, MisplacedRuleSpansTheWholeRule) {
  // covered is the exact text under the error's span. It shows that the rule was read to its end
  // first: in "@debug \"a;b\" x { }" the ";" within the string does not stop it, and the span ends
  // before the "{". The @extend error differs, as it covers only the name and the space after it.
  struct Case {
    InputSyntax syntax;
    std::string source;
    std::string covered;
  } cases[] = {
      {kCss, "@include foo(1, 2);", "@include foo(1, 2)"},
      {kCss, "@debug \"a;b\" x { }", "@debug \"a;b\" x "},
      {kScss, "@else if $a == b { }", "@else if $a == b "},
      {kScss, "@extend .a;", "@extend "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    auto p = parse(c.syntax, c.source);
    ASSERT_FALSE(p->result.ok());
    EXPECT_EQ(span_text(*p, *p->result.error().span()), c.covered);
  }
}

TEST(StylesheetParserTest, PlainStrings) {
  struct Case {
    std::string source;
    // Which of the two it is depends on ok below.
    std::string text;  // or the error message
    bool ok;
  } cases[] = {
      {"\"a\\\nb\\41 c\\\"\"", "abAc\"", true},
      {"'#{x}' rest", "#{x}", true},
      {"\"\\0\"", "\xEF\xBF\xBD", true},
      {"x", "Expected string.", false},
      {"'a\nb'", "Expected '.", false},
      {"\"a", "Expected \".", false},
      // Runs of plain bytes are taken whole; non-ASCII text, "#" and the other quote among them.
      {"'\xC3\xA9 # \"x\"' rest", "\xC3\xA9 # \"x\"", true},
      // CR and FF read as newlines, which a quoted string cannot hold.
      {"'a\rb'", "Expected '.", false},
      {"\"a\fb\"", "Expected \".", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    // Offsets start at 1 here, so the span and the parser's empty span below have to agree on that
    // base.
    SourceSpan span(1, 1 + static_cast<uint32_t>(c.source.size()));
    StylesheetParser parser(Lexer::new_from_string(c.source, span).take_value(), kScss, "stdin", nullptr,
                            SourceSpan::empty_at(1));
    // Called on a fresh parser without parse_stylesheet(), so the cursor stands at the first
    // character of the source.
    Result<std::string> r = parser.parse_plain_string();
    if (c.ok) {
      ASSERT_TRUE(r.ok()) << r.error().message();
      EXPECT_EQ(r.value(), c.text);
    } else {
      ASSERT_FALSE(r.ok());
      EXPECT_EQ(r.error().message(), c.text);
    }
  }
}

TEST(StylesheetParserTest, SpansOfAtRules) {
  auto p = parse(kScss, "@debug 1 + 2 ;");
  ASSERT_TRUE(p->result.ok());
  // The span is that of the expression: it leaves out "@debug" and the space before the ";".
  EXPECT_EQ(span_text(*p, p->result.value()->body[0].get<AstDebugRule>().span), "1 + 2");
  // A space-separated list spans all of its elements.
  p = parse(kScss, "@debug 1\n  2 3;");
  ASSERT_TRUE(p->result.ok());
  EXPECT_EQ(span_text(*p, p->result.value()->body[0].get<AstDebugRule>().span), "1\n  2 3");

  p = parse(kScss, "@at-root (without: media) { }x{}");
  ASSERT_TRUE(p->result.ok());
  const auto& at_root = p->result.value()->body[0].get<AstAtRootRule>();
  // Ends the test before the optional query is dereferenced below.
  ASSERT_TRUE(at_root.query);
  // The query's span takes in the space after its ")", while the rule's span ends at the closing
  // brace.
  EXPECT_EQ(span_text(*p, at_root.query->span), "(without: media) ");
  EXPECT_EQ(span_text(*p, at_root.span), "@at-root (without: media) { }");

  p = parse(kScss, "@foo bar { } ;");
  ASSERT_TRUE(p->result.ok());
  // Unlike the span of @at-root, that of an unknown rule with a block also takes in the whitespace
  // after the brace.
  EXPECT_EQ(span_text(*p, p->result.value()->body[0].get<AstUnknownAtRule>().span), "@foo bar { } ");
}

// ---- Style rules and declarations ----------------------------------------------------------

TEST(StylesheetParserTest, StyleRulesAndDeclarations) {
  // Inside a block, "name:word {" may open a rule or a nested declaration. Without a space after
  // the colon "a:hover {" is a selector, with one "font: bold {" is a declaration, and "b:1px {"
  // is a declaration too. "b:c d;" ends in ";" and so is a declaration. "b:c) {" fails as a value
  // and is read again as a selector.
  check_outlines({
      {kScss, "a:hover{}", "rule(a:hover){}"},
      {kScss, "x { a:hover { c: d } }", "rule(x ){rule(a:hover ){style(c: d)}}"},
      {kScss, "x { a::before {} }", "rule(x ){rule(a::before ){}}"},
      {kScss, "x { :hover {} }", "rule(x ){rule(:hover ){}}"},
      {kScss, "x { &:hover {} }", "rule(x ){rule(&:hover ){}}"},
      {kScss, "x { font: bold { family: x } }", "rule(x ){style(font: bold){style(family: x)}}"},
      {kScss, "x { font:bold; }", "rule(x ){style(font: bold)}"},
      {kScss, "x { font:bold }", "rule(x ){style(font: bold)}"},
      {kScss, "x { font: { family: x; size: 1px } }", "rule(x ){style(font){style(family: x) style(size: 1px)}}"},
      {kScss, "x { b:1px { c: d } }", "rule(x ){style(b: 1px){style(c: d)}}"},
      {kScss, "x { b:c d; }", "rule(x ){style(b: c d)}"},
      {kScss, "x { b:c) { } }", "rule(x ){rule(b:c) ){}}"},
      {kScss, "x { --x { a: b } }", "rule(x ){rule(--x ){style(a: b)}}"},
      {kScss, "x { ns.$v: 1; }", "rule(x ){var(ns.$v: 1)}"},
      {kScss, "x { ns.x {} }", "rule(x ){rule(ns.x ){}}"},
      {kScss, "x { $v: 1; a: $v }", "rule(x ){var($v: 1) style(a: $v)}"},
      {kScss, "x { *zoom: 1; }", "rule(x ){style(*zoom: 1)}"},
      {kScss, "x { #{a}-b: c }", "rule(x ){style(#{a}-b: c)}"},
      // Runs of ASCII name characters around escapes, non-ASCII characters and interpolation.
      {kScss, "x { b-c_D9#{a}e-\\67 \u00e9_1#{a}-: v }", "rule(x ){style(b-c_D9#{a}e-g\u00e9_1#{a}-: v)}"},
      {kScss, "x { a /* c */ : b }", "rule(x ){style(a: b)}"},
      // The text read before the colon test goes on as selector text, comments included.
      {kScss, "x { a/* c */ b {} }", "rule(x ){rule(a/* c */ b ){}}"},
      {kScss, "x { a/* c */ : b {} }", "rule(x ){style(a/* c */: b)}"},
      {kScss, "x { a b {} }", "rule(x ){rule(a b ){}}"},
      {kScss, "a, b /* c */ { }", "rule(a, b /* c */ ){}"},
      {kScss, "x { // c\n a: b }", "rule(x ){silent( c) style(a: b)}"},
      {kScss, "x { a: b; /* c */ }", "rule(x ){style(a: b) loud(/* c */)}"},
      {kScss, "x { a: b { @debug 1; } }", "rule(x ){style(a: b){debug(1)}}"},
      // Top-level text with a colon is a selector; only rules hold declarations.
      {kScss, "a :b c {}", "rule(a :b c ){}"},
      {kCss, "a { b: c; --d: e }", "rule(a ){style(b: c) style(--d:  e )}"},
      {kCss, "@foo { a:hover {} }", "@foo(){rule(a:hover ){}}"},
  });
}

// A quoted string read inside raw text brings its own parts: the text before it stays a part of
// its own, the text after it goes on with the string's last part.
TEST(StylesheetParserTest, QuotedStringsInRawTextKeepTheirParts) {
  // Lists the parts one by one, which outline() would hide by joining them; an expression part
  // shows as "<expr>".
  auto texts = [](const Interpolation& i) {
    std::vector<std::string> out;
    for (const InterpolationPart& part : i.contents) out.push_back(std::string(part.as_string().value_or("<expr>")));
    return out;
  };
  using Parts = std::vector<std::string>;
  // Three places that read raw text: an at-rule's value, a selector and a custom property's value.
  auto p = parse(kScss, "@foo a \"b\" c; x 'y' z {} w { --v: a \"b\" c; }");
  ASSERT_TRUE(p->result.ok()) << p->result.error().message();
  const AstBody& body = p->result.value()->body;
  ASSERT_EQ(body.size(), 3u);
  // "a " stays alone, while the quoted string and the text after it form one part.
  EXPECT_EQ(texts(*body[0].get<AstUnknownAtRule>().value), Parts({"a ", "\"b\" c"}));
  // A style rule's selector joins the name read first with the text after it.
  EXPECT_EQ(texts(body[1].get<AstRuleSet>().selector()), Parts({"x ", "\"y\" z "}));
  const auto& custom = body[2].get<AstRuleSet>().body()[0].get<AstStyle>();
  // The first part begins with a space because a custom property's value starts right after the
  // colon.
  EXPECT_EQ(texts(custom.value_expression()->node.get<StringLiteral>().value.text), Parts({" a ", "\"b\" c"}));
}

TEST(StylesheetParserTest, BacktrackRestoresTheContextFlags) {
  // The failed value attempt stops inside parentheses; the slash of the next declaration
  // must still be read outside them.
  auto p = parse(kScss, "x { a:b+(c {} d: 1/2 }");
  ASSERT_TRUE(p->result.ok()) << p->result.error().message();
  const AstBody body = p->result.value()->body[0].get<AstRuleSet>().body();
  ASSERT_EQ(body.size(), 2u);
  // Needed only to wrap the first statement in a list of its own, so that it can be outlined
  // without the second.
  Arena arena;
  EXPECT_EQ(outline(AstBody::list(arena, {body[0]})), "rule(a:b+(c ){}");
  const auto value = body[1].get<AstStyle>().value_expression();
  ASSERT_TRUE(value);
  const auto* division = value->node.get_if<BinaryOpExpr>();
  ASSERT_NE(division, nullptr);
  // Would be false if the flag for being inside parentheses had outlived the failed attempt,
  // because a slash there is a division.
  EXPECT_TRUE(division->allows_slash);
}

// The expected strings often show two spaces after the colon: one is added by outline(), the other
// belongs to the value, so "--a: b" gives "--a:  b" and "--a:b" gives "--a: b".
TEST(StylesheetParserTest, CustomProperties) {
  // The value is raw text after the colon: runs of spaces shrink, newlines are kept once.
  check_outlines({
      {kScss, "x { --a: b;c: d }", "rule(x ){style(--a:  b) style(c: d)}"},
      {kScss, "x { --a:b  c    d; }", "rule(x ){style(--a: b c d)}"},
      {kScss, "x { --a: { b: c } }", "rule(x ){style(--a:  { b: c } )}"},
      {kScss, "x { --a: b\n\n\n  c; }", "rule(x ){style(--a:  b\n  c)}"},
      {kScss, "x { --a: #{1}px; }", "rule(x ){style(--a:  #{1}px)}"},
      {kScss, "x { --a: \"q\" }", "rule(x ){style(--a:  \"q\" )}"},
  });
  auto p = parse(kScss, "x { --a: b c ; }");
  ASSERT_TRUE(p->result.ok());
  const auto& style = p->result.value()->body[0].get<AstRuleSet>().body()[0].get<AstStyle>();
  ASSERT_TRUE(style.value_expression());
  const auto* value = style.value_expression()->node.get_if<StringLiteral>();
  ASSERT_NE(value, nullptr);
  // The raw text is held as an unquoted string, even where it looks like a list of words.
  EXPECT_EQ(value->value.quotes, QuoteKind::None);
  // Both ends keep their space: the value runs from just behind the colon up to the ";", and the
  // declaration's span ends at the same place.
  EXPECT_EQ(span_text(*p, style.value_span()), " b c ");
  EXPECT_EQ(span_text(*p, style.span()), "--a: b c ");
}

TEST(StylesheetParserTest, DeclarationErrors) {
  // The position is often that of the first failure, not of the character that settled the matter:
  // in "b:c) ;" the ";" at column 10 shows that this was a declaration, yet the error stays at the
  // ")" in column 8. A nested declaration block takes neither rules nor unknown at-rules, though
  // StyleRulesAndDeclarations shows @debug accepted there.
  check_errors({
      {kScss, "{ a: b }", "expected \"}\".", "1:1"},
      {kScss, "a:b;", "expected \"{\".", "1:4"},
      {kScss, "a !x {}", "expected \"{\".", "1:3"},
      // Backtracked text followed by ";" was a broken declaration.
      {kScss, "x { b:c) ; }", "expected \";\".", "1:8"},
      // With whitespace after the colon the text cannot be a selector.
      {kScss, "x { b: c) {} }", "expected \";\".", "1:9"},
      {kScss, "x { --a:; }", "Expected token.", "1:9"},
      {kScss, "x { a: { --b: { c: d } } }", "Declarations whose names begin with \"--\" may not be nested", "1:10"},
      {kScss, "x { a: { --b: 1px { c: d } } }", "Declarations whose names begin with \"--\" may not be nested",
       "1:10"},
      {kScss, "x { a: { b {} } }", "expected \":\".", "1:12"},
      {kScss, "x { a: { @foo; } }", "This at-rule is not allowed here.", "1:10"},
      {kCss, "a { b { c: d } }", "expected \":\".", "1:7"},
      {kCss, "a { b: c { d: e } }", "Nested declarations aren't allowed in plain CSS.", "1:10"},
      {kCss, "a { b: { d: e } }", "Nested declarations aren't allowed in plain CSS.", "1:8"},
      {kCss, "a { #{b}: c }", "Interpolation isn't allowed in plain CSS.", "1:7"},
  });
}

TEST(StylesheetParserTest, SpansOfStyleRules) {
  auto p = parse(kScss, "a {\n  b: c;\n}\n");
  ASSERT_TRUE(p->result.ok());
  const auto& rule = p->result.value()->body[0].get<AstRuleSet>();
  // The selector's span includes the space before the brace, the rule's ends at its closing brace
  // and the declaration's stops before the ";".
  EXPECT_EQ(span_text(*p, rule.selector_span()), "a ");
  EXPECT_EQ(span_text(*p, rule.span()), "a {\n  b: c;\n}");
  EXPECT_EQ(span_text(*p, rule.body()[0].get<AstStyle>().span()), "b: c");

  // A selector that continues a speculative name starts where the name did.
  p = parse(kScss, "x { a:hover {} }");
  ASSERT_TRUE(p->result.ok());
  const auto& inner = p->result.value()->body[0].get<AstRuleSet>().body()[0].get<AstRuleSet>();
  EXPECT_EQ(span_text(*p, inner.selector_span()), "a:hover ");
}

TEST(StylesheetParserTest, ContextFlagsAfterStatements) {
  // use_allowed survives variables, comments, ";" and @charset, and nothing else.
  struct Case {
    std::string source;
    bool use_allowed;
  } cases[] = {
      {"$a: 1; // c\n/* d */ ; @charset \"x\";", true},
      {"b {}", false},
      {"@foo;", false},
      {"@debug 1;", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    SourceSpan span(1, 1 + static_cast<uint32_t>(c.source.size()));
    // Built here and not through parse(), whose parser is gone when it returns, since the flags
    // are read after parsing.
    StylesheetParser parser(Lexer::new_from_string(c.source, span).take_value(), kScss, "stdin", nullptr,
                            SourceSpan::empty_at(1));
    ASSERT_TRUE(parser.parse_stylesheet().ok());
    EXPECT_EQ(parser.flags().use_allowed(), c.use_allowed);
    // Whatever else was set while reading a rule or an expression must be cleared again; a bit
    // left over would change how the next statement is read.
    EXPECT_EQ(parser.flags().bits() & ~ParserFlags::kUseAllowed, 0);
  }
  // A rule's context ends with its block: at the top level "a: b {}" is a selector again.
  check_outlines({
      {kScss, "x {} a: b {}", "rule(x ){} rule(a: b ){}"},
      {kScss, "@foo {} a: b {}", "@foo(){} rule(a: b ){}"},
      {kScss, "@foo { a: b {} }", "@foo(){style(a: b)}"},
  });
}

TEST(StylesheetParserTest, DeeplyNestedBlocksFailCleanly) {
  std::string source;
  // "<=" opens one block more than the limit. The blocks are never closed, so the depth has to be
  // reported before the missing "}" is noticed.
  for (uint32_t i = 0; i <= StylesheetParser::kMaxNestingDepth; ++i) source += "a{";
  auto p = parse(kScss, source);
  ASSERT_FALSE(p->result.ok());
  EXPECT_EQ(p->result.error().message(), "Nesting too deep.");

  source.clear();
  // Blocks of nested declarations are subject to the limit as well. They need a style rule around
  // them, because at the top level "b:" would begin a selector.
  source = "a{";
  for (uint32_t i = 0; i <= StylesheetParser::kMaxNestingDepth; ++i) source += "b:{";
  p = parse(kScss, source);
  ASSERT_FALSE(p->result.ok());
  EXPECT_EQ(p->result.error().message(), "Nesting too deep.");

  // Within the limit, nesting is fine.
  source.clear();
  // A hundred balanced levels must still parse, so lowering kMaxNestingDepth below that would fail
  // here.
  for (int i = 0; i < 100; ++i) source += "a{";
  for (int i = 0; i < 100; ++i) source += "}";
  p = parse(kScss, source);
  ASSERT_TRUE(p->result.ok()) << p->result.error().message();
}

TEST(StylesheetParserTest, IndentedDocumentMayNotStartIndented) {
  // The byte order mark is skipped but counts as a column, so the tab behind it is reported at
  // 1:2.
  check_errors({
      {InputSyntax::Indented, "  a", "Indenting at the beginning of the document is illegal.", "1:1"},
      {InputSyntax::Indented, "\xEF\xBB\xBF\ta", "Indenting at the beginning of the document is illegal.", "1:2"},
  });
}


// A long block is kept in the storage it was read into; the lists around it, and the blocks
// read after it, go on with their own statements.
TEST(StylesheetParserTest, LongBlocksKeepTheirStatements) {
  std::string many;
  std::string many_outline;
  for (int i = 0; i < 20000; ++i) {
    many += "b: c; ";
    // Joins the way outline() does, with a space before each statement but the first, so the text
    // can be compared whole.
    many_outline += i ? " style(b: c)" : "style(b: c)";
  }
  // "a: b" stands before the long block and "d: e" after it, so both being present in order shows
  // that the outer list was neither overwritten nor cut short.
  const std::string inner = "rule(.x ){style(a: b) rule(.y ){" + many_outline + "} style(d: e)}";
  // The first source puts a sibling rule after the nest at the top level. The second wraps the
  // nest in one more rule, so that two unfinished lists are waiting while the long block is read.
  const std::pair<std::string, std::string> cases[] = {
      {".x { a: b; .y { " + many + "} d: e; } .z { f: g; }", inner + " rule(.z ){style(f: g)}"},
      {".w { .x { a: b; .y { " + many + "} d: e; } h: i; }", "rule(.w ){" + inner + " style(h: i)}"},
  };
  for (const auto& [source, expected] : cases) {
    auto p = parse(kScss, source);
    ASSERT_TRUE(p->result.ok()) << p->result.error().message();
    EXPECT_EQ(outline(p->result.value()->body), expected);
  }
}

}  // namespace
}  // namespace tovin::stylesheet_parser_test
