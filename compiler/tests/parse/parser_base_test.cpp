/*
 * Runs the parser's scanning primitives over short inputs and compares the text they give, the
 * cursor they leave and the message and span of their errors. An Op wraps one primitive so that
 * its result becomes a string; check() then feeds a table of cases through it, with a fresh parser
 * for each case. Tests that need state to last across calls, such as lookahead, a given-back
 * escape or an exchanged lexer, hold a parser themselves. The last test covers name helpers that
 * need no parser.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "error/sass_error.h"
#include "lexer/lexer.h"
#include "parse/base.h"
#include "parse/names.h"
#include "utils/debug_text.h"
#include "utils/utf8.h"

namespace tovin::parser_base_test {
namespace {

// Not zero, so that a span reported without the lexer's base fails: the error at offsets 1 to 2 of
// "-1" has to come out as 101 to 102.
constexpr uint32_t kBase = 100;

ParserBase parser(std::string_view input, InputSyntax syntax = InputSyntax::Scss) {
  // The span is as long as the input in bytes, so byte offset n lies at kBase + n. The case of a
  // span that doesn't fit its text has its own test below.
  auto lexer = Lexer::new_from_string(input, SourceSpan(kBase, kBase + static_cast<uint32_t>(input.size())));
  EXPECT_TRUE(lexer.ok());
  return ParserBase(std::move(lexer).take_value(), syntax);
}

// One run of a scanning primitive: its result as text (or its error with the span relative to
// the input's start) and the cursor afterwards.
struct Case {
  std::string input;
  std::string result;  // on success
  // A byte offset, compared only when the case expects success.
  uint32_t cursor = 0;
  // Empty means success is expected: check() picks its branch by this field, so a failing case
  // needs a message.
  std::string error;  // on failure
  // Byte offsets into the input; check() adds kBase before comparing.
  uint32_t span_begin = 0, span_end = 0;
};

Case ok(std::string input, std::string result, uint32_t cursor) {
  return Case{std::move(input), std::move(result), cursor, {}, 0, 0};
}
// The cursor is left at 0 and not compared, so these cases say nothing about where a failed
// primitive stops.
Case err(std::string input, std::string message, uint32_t begin, uint32_t end) {
  return Case{std::move(input), {}, 0, std::move(message), begin, end};
}

using Op = std::function<Result<std::string>(ParserBase&)>;

// The ASSERT macros return from this function alone: the rest of the table is skipped after such a
// failure, but the calling test goes on with its next table.
void check(InputSyntax syntax, const Op& op, const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    std::string name;
    debug_quoted(name, c.input);
    SCOPED_TRACE(name);
    ParserBase p = parser(c.input, syntax);
    Result<std::string> r = op(p);
    if (c.error.empty()) {
      ASSERT_TRUE(r.ok()) << r.error().message();
      EXPECT_EQ(r.value(), c.result);
      EXPECT_EQ(p.lexer().cursor(), c.cursor);
    } else {
      ASSERT_FALSE(r.ok()) << "got " << r.value();
      EXPECT_EQ(r.error().message(), c.error);
      // The span is reached through a pointer, which has to be non-null before the next line reads
      // it.
      ASSERT_NE(r.error().span(), nullptr);
      EXPECT_EQ(*r.error().span(), SourceSpan(kBase + c.span_begin, kBase + c.span_end));
    }
  }
}

// Captures by value, as the returned function outlives the parameters. With normalize, underscores
// become hyphens; with unit, the name ends early at some hyphens, so that "px-2" gives "px".
Op ident(bool normalize, bool unit) {
  return [=](ParserBase& p) { return p.parse_identifier(normalize, unit); };
}
Op escape(bool identifier_start) {
  return [=](ParserBase& p) { return p.parse_escape(identifier_start); };
}
// The digits are in lower case and unpadded, which is how the tables must spell them: "U+41",
// "U+fffd".
std::string hex_name(uint32_t cp) {
  std::string s = "U+";
  append_lower_hex(s, cp);
  return s;
}
Result<std::string> escape_char_op(ParserBase& p) { return hex_name(TOVIN_TRY(p.escape_char())); }
// There is no value to show, so success gives an empty string and the cursor is what these cases
// test.
Result<std::string> whitespace_op(ParserBase& p) {
  TOVIN_TRY(p.whitespace());
  return std::string();
}
// "false" is a success that found no comment, distinct from an error.
Result<std::string> scan_comment_op(ParserBase& p) {
  return std::string(TOVIN_TRY(p.scan_comment()) ? "true" : "false");
}
Result<std::string> loud_text_op(ParserBase& p) { return p.loud_comment_text(); }
Op expect_kw(std::string kw) {
  return [=](ParserBase& p) -> Result<std::string> {
    TOVIN_TRY(p.expect_identifier(kw));
    return std::string();
  };
}
// Unlike expect_kw, a keyword that isn't there is the result "false" and not an error.
Op scan_kw(std::string kw, bool case_sensitive) {
  return [=](ParserBase& p) -> Result<std::string> {
    return std::string(TOVIN_TRY(p.scan_identifier(kw, case_sensitive)) ? "true" : "false");
  };
}
// Takes a code point and not a byte, so a character beyond ASCII can be asked for.
Op expect_char_op(uint32_t ch) {
  return [=](ParserBase& p) -> Result<std::string> {
    TOVIN_TRY(p.expect_char(ch));
    return std::string();
  };
}
Result<std::string> hex_digit_op(ParserBase& p) { return std::to_string(TOVIN_TRY(p.expect_hex_digit())); }

TEST(ParserBase, Identifiers) {
  // In "-1" the hyphen has been read by the time the digit is refused, so the error lies at 1 to 2
  // and not at the start.
  check(InputSyntax::Scss, ident(true, false),
        {
            ok("_a_b", "-a-b", 4),
            ok("-_a", "--a", 3),
            ok("a\\_b", "a_b", 4),  // an escaped underscore is kept
            err("-1", "Expected identifier.", 1, 2),
        });
  // The space after a hex escape belongs to the escape: "a\62 c" reads all six bytes and gives
  // "abc". An escaped digit at the start stays an escape, with its space, since a bare "1" could
  // not begin the name.
  check(InputSyntax::Scss, ident(false, false),
        {
            ok("_a_b", "_a_b", 4),
            ok("--", "--", 2),
            ok("--1x", "--1x", 4),
            ok("-a.b", "-a", 2),
            ok("px-2", "px-2", 4),
            ok("\u00e9t\u00e9 x", "\u00e9t\u00e9", 5),  // byte offsets
            ok("a\\62 c", "abc", 6),
            ok("\\31 x", "\\31 x", 5),
            ok("-\\41", "-A", 4),
            ok("a\\.b", "a\\.b", 4),
            err("-", "Expected identifier.", 0, 1),  // past the end: the last character
            err("", "Expected identifier.", 0, 0),
            err("1a", "Expected identifier.", 0, 1),
            err("#{a}", "Expected identifier.", 0, 1),
            err("a\\", "Expected expression.", 1, 2),
        });
  // A hyphen is left unread when a digit, a dot or the end follows it, so "px-2" can still be a
  // subtraction. In "em--2" the first hyphen is followed by another and is kept; the second stands
  // before the digit and ends the unit at "em-".
  check(InputSyntax::Scss, ident(false, true),
        {
            ok("px-2", "px", 2),
            ok("px-", "px", 2),
            ok("px-a", "px-a", 4),
            ok("px-.5", "px", 2),
            ok("em--2", "em-", 3),
        });
}

TEST(ParserBase, EscapesAsIdentifierText) {
  // At the start of an identifier. A hex escape takes one whitespace after its digits, with CR LF
  // counting as one, so "\41\r\nx" ends at 5. Control characters stay as lower-case hex with a
  // space added, even if the input had none. In "\0000411" the six digits 000041 give "A" and the
  // last 1 is not read.
  check(InputSyntax::Scss, escape(true),
        {
            ok("\\31 x", "\\31 ", 4),  // a digit cannot start an identifier
            ok("\\41", "A", 3),
            ok("\\41\tx", "A", 4),
            ok("\\41\r\nx", "A", 5),  // CR LF is two bytes
            ok("\\.", "\\.", 2),
            ok("\\-", "\\-", 2),
            ok("\\ ", "\\ ", 2),
            ok("\\0", "\\0 ", 2),
            ok("\\7f", "\\7f ", 3),
            ok("\\1f", "\\1f ", 3),
            ok("\\10FFFF", "\U0010FFFF", 7),
            ok("\\0000411", "A", 7),  // at most six digits
            ok("\\\u00e9", "\u00e9", 3),
            ok("\\_", "_", 2),
            err("\\110000", "Invalid Unicode code point.", 0, 7),
            err("\\D800 ", "Invalid Unicode code point.", 0, 6),
            err("\\\nx", "Expected escape sequence.", 1, 2),
            err("\\\fx", "Expected escape sequence.", 1, 2),
            err("\\", "Expected expression.", 0, 1),
        });
  // Past the start, digits and hyphens no longer need their escape: "\31 " becomes "1". A space
  // still does, so "\20 " is rewritten as a backslash and a space.
  check(InputSyntax::Scss, escape(false),
        {
            ok("\\31 x", "1", 4),
            ok("\\-", "-", 2),
            ok("\\0", "\\0 ", 2),
            ok("\\7F", "\\7f ", 3),
            ok("\\.", "\\.", 2),
            ok("\\20 ", "\\ ", 4),
        });
}

TEST(ParserBase, EscapesAsCodePoints) {
  // Where parse_escape reports an invalid code point, this gives U+FFFD instead; so it does for
  // zero, for U+10FFFF and for a backslash at the end of the input. U+10FFFE is the highest value
  // kept. A line break after the backslash is still an error.
  check(InputSyntax::Scss, escape_char_op,
        {
            ok("\\0", "U+fffd", 2),
            ok("\\D800", "U+fffd", 5),
            ok("\\10FFFF", "U+fffd", 7),
            ok("\\10FFFE", "U+10fffe", 7),
            ok("\\110000", "U+fffd", 7),
            ok("\\41 x", "U+41", 4),
            ok("\\41\fx", "U+41", 4),
            ok("\\41  x", "U+41", 4),  // only one space goes with the escape
            ok("\\g", "U+67", 2),
            ok("\\", "U+fffd", 1),
            err("\\\n", "Expected escape sequence.", 1, 2),
        });
}

TEST(ParserBase, Keywords) {
  // Case is ignored and escapes are decoded. A keyword that runs on into a longer name is refused,
  // with the span covering what had matched: "android" fails at 0 to 3. A malformed escape reports
  // its own error in place of the keyword's.
  check(InputSyntax::Scss, expect_kw("and"),
        {
            ok("AND ", "", 3),
            ok("\\61nd", "", 5),
            ok("an\\64", "", 5),
            err("android", "Expected \"and\".", 0, 3),
            err("an", "Expected \"and\".", 0, 2),
            err("and-", "Expected \"and\".", 0, 3),
            err("and\u00e9", "Expected \"and\".", 0, 3),
            err("and\\", "Expected \"and\".", 0, 3),
            ok("and", "", 3),
            ok("And(", "", 3),
            err("x", "Expected \"and\".", 0, 1),
            err("a\\\n", "Expected escape sequence.", 2, 3),
        });
  // Without a match the cursor goes back to the start, even after an escape was read. In "an\64 x"
  // the escape takes the space, so the name is "andx" and fails; with two spaces the second one
  // ends the name and the match stops at 6.
  check(InputSyntax::Scss, scan_kw("and", false),
        {
            ok("AnD(", "true", 3),
            ok("android", "false", 0),
            ok("an", "false", 0),
            ok("\\61nd", "true", 5),
            ok("-and", "false", 0),
            ok("1and", "false", 0),
            // Plain bytes first, then an escape or a non-ASCII character.
            ok("a\\6e d", "true", 6),
            ok("an\\64  x", "true", 6),
            ok("an\\64 x", "false", 0),
            ok("an\\65", "false", 0),
            ok("and\\61", "false", 0),
            ok("and\u00e9", "false", 0),
            ok("a\u00e9", "false", 0),
            ok("and", "true", 3),
            ok("an\r", "false", 0),
        });
  check(InputSyntax::Scss, scan_kw("and", true),
        {
            ok("and", "true", 3),
            ok("AND", "false", 0),
        });

  // next_matches compares exact text without moving the cursor and without asking for the end of a
  // name: the last check finds two letters of a three-letter word.
  ParserBase p = parser("@charset x");
  EXPECT_TRUE(p.next_matches("@charset"));
  EXPECT_FALSE(p.next_matches("@CHARSET"));
  EXPECT_FALSE(p.next_matches("@charset xy"));
  EXPECT_TRUE(p.next_matches(""));
  EXPECT_EQ(p.lexer().cursor(), 0u);
  EXPECT_TRUE(parser("\u00e9t\u00e9").next_matches("\u00e9t"));

  // The calls share one cursor, so their order matters: 'a' takes the whole escape "\41" (an "A"),
  // 'X' then takes the "x", and the last call finds nothing left.
  ParserBase q = parser("\\41x");
  EXPECT_FALSE(q.scan_ident_char('b', false).value());
  EXPECT_EQ(q.lexer().cursor(), 0u);  // a non-matching escape is given back
  EXPECT_TRUE(q.scan_ident_char('a', false).value());
  EXPECT_FALSE(q.scan_ident_char('A', false).value());
  EXPECT_TRUE(q.scan_ident_char('X', false).value());
  EXPECT_FALSE(q.scan_ident_char('x', false).value());  // at the end
}

TEST(ParserBase, CharactersAndHexDigits) {
  // With an empty input there is no character to point at, so the span is empty.
  check(InputSyntax::Scss, expect_char_op(')'),
        {
            ok(")x", "", 1),
            err("x", "expected \")\".", 0, 1),
            err("", "expected \")\".", 0, 0),
        });
  // The wanted character is written into the message as UTF-8, not as a number.
  check(InputSyntax::Scss, expect_char_op(0xE9),
        {
            err("x", "expected \"\u00e9\".", 0, 1),
        });
  check(InputSyntax::Scss, hex_digit_op,
        {
            ok("a", "10", 1),
            ok("F0", "15", 1),
            ok("7", "7", 1),
            err("g", "Expected hex digit.", 0, 1),
        });
  EXPECT_TRUE(parser("b").next_is_hex_digit());
  EXPECT_FALSE(parser("").next_is_hex_digit());
}

TEST(ParserBase, CommentsInScss) {
  check(InputSyntax::Scss, whitespace_op,
        {
            ok("  \t\n a", "", 5),
            ok("// c\n /* x */ a", "", 14),
            ok("/* a\n b */c", "", 10),
            ok("/* a **/b", "", 8),
            ok("/***/b", "", 5),
            ok("// to the end", "", 13),
            ok("/ x", "", 0),
            ok("a", "", 0),
            err("/* x", "expected more input.", 3, 4),
            err("/*/", "expected more input.", 2, 3),
            err("  /* x *", "expected more input.", 7, 8),
        });
  // Reads one comment at the cursor and doesn't skip spaces to find it. The line break after a
  // silent comment is left, so "// x\ny" stops at 4.
  check(InputSyntax::Scss, scan_comment_op,
        {
            ok("// x\ny", "true", 4),
            ok("/*x*/y", "true", 5),
            ok("/x", "false", 0),
            ok(" //", "false", 0),
        });
  // A line break in the text comes out as a single LF: six bytes are read from the CR LF case but
  // five are returned.
  check(InputSyntax::Scss, loud_text_op,
        {
            ok("/* a */b", "/* a */", 7),
            ok("/*\r\n*/", "/*\n*/", 6),
            err("/* a", "expected more input.", 3, 4),
        });
}

TEST(ParserBase, CommentsInPlainCss) {
  check(InputSyntax::Css, whitespace_op,
        {
            ok(" /* x */ a", "", 9),
            err(" // x", "Silent comments aren't allowed in plain CSS.", 1, 2),
            err("/* x", "expected more input.", 3, 4),
        });
}

TEST(ParserBase, CommentsInTheIndentedSyntax) {
  // A loud comment must close on its own line here. If it doesn't, the error points at the line
  // break, or at the last character when the input ends first.
  check(InputSyntax::Indented, whitespace_op,
        {
            ok(" \t\n a", "", 2),  // a newline is not whitespace here
            ok("// x\ny", "", 4),  // the newline stays
            ok("/* a */ b", "", 8),
            ok("/* a **/\n", "", 8),
            err("/* a\n*/", "expected */.", 4, 5),
            err("/* a *\n*/", "expected */.", 6, 7),
            err("/* a", "expected */.", 3, 4),
            err("/*", "expected */.", 1, 2),
        });
  // The text is the same as in the other syntaxes when the comment closes on its line.
  check(InputSyntax::Indented, loud_text_op,
        {
            ok("/* a */b", "/* a */", 7),
        });
}

TEST(ParserBase, LookingAt) {
  struct Case {
    const char* input;
    // A body may also start with a digit or a lone hyphen, which an identifier may not. The
    // interpolated forms accept "#{" as well, but not a bare "#".
    bool identifier, identifier_body, interpolated, interpolated_body, expression;
  };
  const Case cases[] = {
      {"a", true, true, true, true, true},
      {"_", true, true, true, true, true},
      {"\u00e9", true, true, true, true, true},
      {"\\", true, true, true, true, true},
      {"-a", true, true, true, true, true},
      {"--", true, true, true, true, true},
      {"-\\", true, true, true, true, true},
      {"-1", false, true, false, true, true},
      {"-", false, true, false, true, true},
      {"1", false, true, false, true, true},
      {"#{", false, false, true, true, true},
      {"#a", false, false, false, false, true},
      {"-#{", false, true, true, true, true},
      {"-#a", false, true, false, true, true},
      {"\"", false, false, false, false, true},
      {"'", false, false, false, false, true},
      {"$", false, false, false, false, true},
      {"&", false, false, false, false, true},
      {"(", false, false, false, false, true},
      {"+", false, false, false, false, true},
      {"/", false, false, false, false, true},
      {"[", false, false, false, false, true},
      {"!", false, false, false, false, true},
      {"! ", false, false, false, false, true},
      {"!\t", false, false, false, false, true},
      {"!i", false, false, false, false, true},
      {"!I", false, false, false, false, true},
      {"!x", false, false, false, false, false},
      {".5", false, false, false, false, true},
      {".", false, false, false, false, true},
      {"..", false, false, false, false, false},
      {")", false, false, false, false, false},
      {"*", false, false, false, false, false},
      {" ", false, false, false, false, false},
      {"", false, false, false, false, false},
  };
  // In the expression column, "!" counts when whitespace, an "i" of either case or the end
  // follows, and "." counts before a digit or the end but not before another dot.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    ParserBase p = parser(c.input);
    EXPECT_EQ(p.looking_at_identifier(), c.identifier);
    EXPECT_EQ(p.looking_at_identifier_body(), c.identifier_body);
    EXPECT_EQ(p.looking_at_interpolated_identifier(), c.interpolated);
    EXPECT_EQ(p.looking_at_interpolated_identifier_body(), c.interpolated_body);
    EXPECT_EQ(p.looking_at_expression(), c.expression);
    // All five questions are pure lookahead, so one parser can answer them in turn.
    EXPECT_EQ(p.lexer().cursor(), 0u);
  }
}

TEST(ParserBase, SpansOfTextThatDoesNotFitAreTheWholeSpan) {
  // Five bytes of text on a span of three: the failing "1" at offset 4 would land at 44, beyond
  // the end at 43, so the error has to carry the whole span.
  auto lexer = Lexer::new_from_string("a b 1", SourceSpan(40, 43)).take_value();
  ParserBase p(std::move(lexer), InputSyntax::Scss);
  EXPECT_EQ(p.parse_identifier().value(), "a");
  EXPECT_TRUE(p.whitespace().ok());
  EXPECT_EQ(p.parse_identifier().value(), "b");
  EXPECT_TRUE(p.whitespace().ok());
  auto r = p.parse_identifier();
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(*r.error().span(), SourceSpan(40, 43));
}

TEST(ParserBase, LexerCanBeExchangedForASubParse) {
  ParserBase p = parser("outer");
  // Moves into the middle of the text, so that the outer lexer's return can be told from a restart
  // at 0.
  p.lexer().set_cursor(2);
  auto inner = Lexer::new_from_string("in", SourceSpan(7, 9)).take_value();
  // The exchange hands back the lexer in use, cursor included. It must be kept and put back, or
  // the rest of the outer text is lost.
  Lexer saved = p.exchange_lexer(std::move(inner));
  EXPECT_EQ(p.parse_identifier().value(), "in");
  p.exchange_lexer(std::move(saved));
  EXPECT_EQ(p.lexer().cursor(), 2u);
  EXPECT_EQ(p.parse_identifier().value(), "ter");
}

TEST(Names, StripVendorPrefix) {
  struct Case {
    const char* name;
    const char* stripped;
  };
  // The prefix runs from a single leading hyphen through the next one: "-a-b-c" gives "b-c" and
  // "-moz-" gives nothing. Names that start with two hyphens, or have no second hyphen, stay
  // whole.
  for (const Case& c : {Case{"-webkit-calc", "calc"}, Case{"-moz-", ""}, Case{"-webkit-", ""},
                        Case{"-a", "-a"}, Case{"--x", "--x"}, Case{"--x-y", "--x-y"},
                        Case{"-", "-"}, Case{"", ""}, Case{"calc", "calc"},
                        Case{"-a-b-c", "b-c"}, Case{"a-b", "a-b"}}) {
    EXPECT_EQ(strip_vendor_prefix(c.name), c.stripped) << c.name;
  }
  // The first character decides, so a hyphen at the end doesn't make a name private.
  EXPECT_TRUE(is_private_member_name("-a"));
  EXPECT_TRUE(is_private_member_name("_a"));
  EXPECT_FALSE(is_private_member_name("a-"));
  EXPECT_FALSE(is_private_member_name(""));
}

}  // namespace
}  // namespace tovin::parser_base_test
