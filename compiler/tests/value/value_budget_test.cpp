// Values that double in a loop stop at the value budget with an error where they grew, fast and
// with memory to spare, and the next compile runs as usual.
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "compile/compile_source.h"
#include "error/sass_error.h"
#include "options/compile_options.h"
#include "source/source_map.h"

namespace tovin {
namespace {

struct DoublingCase {
  const char* name;
  const char* source;
  const char* message;
  // The text the error's span covers.
  const char* grew_at;
};

constexpr const char* kTooManyElements = "Value too large: more than 4194304 elements.";
constexpr const char* kTextTooLong = "Value too large: a string of more than 134217728 bytes.";

const DoublingCase kDoublingCases[] = {
    {"a list joined to itself", "$l: (a,); @for $i from 1 through 30 { $l: join($l, $l); }", kTooManyElements,
     "join($l, $l)"},
    {"a string added to itself", "$s: a; @for $i from 1 through 40 { $s: $s + $s; }", kTextTooLong, "$s + $s"},
    {"interpolation in a quoted string",
     "@function f($s) { @return $s; }\n$s: a; @for $i from 1 through 40 { $s: f(\"#{$s}#{$s}\"); }", kTextTooLong,
     "\"#{$s}#{$s}\""},
    {"nested quoting", "@function f($s) { @return inspect($s); }\n$s: a; @for $i from 1 through 60 { $s: f(\"#{$s}\"); }",
     kTextTooLong, "inspect($s)"},
    {"a plain CSS function", "$s: a; @for $i from 1 through 40 { $s: g($s, $s); }", kTextTooLong, "g($s, $s)"},
    {"string insertion", "$s: a; @for $i from 1 through 40 { $s: str-insert($s, $s, 1); }", kTextTooLong,
     "str-insert($s, $s, 1)"},
    // Each element is small, the list within the budget, but its text is 2^30 bytes.
    {"the text of a long list", "$s: a; @for $i from 1 through 10 { $s: $s + $s; }\n"
                                "$l: ($s,); @for $i from 1 through 20 { $l: join($l, $l); }\n"
                                "$t: \"#{$l}\";",
     kTextTooLong, "$l"},
};

// The source text that an error's carets mark.
std::string marked_text(const std::string& error_text) {
  const std::string bar = " \u2502 ";
  const size_t source_line = error_text.find(bar);
  if (source_line == std::string::npos) return "";
  const size_t source_start = source_line + bar.size();
  const size_t marks_line = error_text.find(bar, source_start);
  if (marks_line == std::string::npos) return "";
  const size_t marks_start = marks_line + bar.size();
  const size_t first = error_text.find('^', marks_start);
  const size_t last = error_text.find_first_not_of('^', first);
  return error_text.substr(source_start + (first - marks_start), last - first);
}

TEST(ValueBudget, DoublingStopsWhereTheValueGrew) {
  for (const DoublingCase& c : kDoublingCases) {
    SCOPED_TRACE(c.name);
    // Processor time, not wall time: a loaded machine stretches the one but hardly the other.
    const std::clock_t start = std::clock();
    SourceMap map;
    Result<std::string> css = compile_source(c.source, CompileOptions::defaults(), map);
    EXPECT_LT(static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC, 30.0);
    ASSERT_FALSE(css.ok());
    EXPECT_EQ(css.error().message(), c.message);
    EXPECT_EQ(marked_text(css.error().text()), c.grew_at) << css.error().text();
  }
  // The process goes on: the next compile is as any other.
  SourceMap map;
  Result<std::string> css = compile_source("$l: join((a, b), (c,)); x { y: $l; }", CompileOptions::defaults(), map);
  ASSERT_TRUE(css.ok()) << css.error().text();
  EXPECT_EQ(css.value(), "x {\n  y: a, b, c;\n}\n");
}

}  // namespace
}  // namespace tovin
