// Loading stylesheets through the file system as the file system sees it: which paths are
// asked for, how often files are read, and what a file's name and bytes decide.
#include <gtest/gtest.h>

#include <string>

#include "compile/compile_source.h"
#include "error/sass_error.h"
#include "support/chain_fs.h"
#include "support/memory_fs.h"
#include "options/compile_options.h"
#include "source/source_map.h"

namespace tovin {
namespace {

using testing_fs::MemoryFs;

// One compile over an in-memory file system that counts the calls made to it. A success sets only
// the css and a failure only the error, so an empty error means that the compile succeeded.
struct LoadingRun {
  Rc<MemoryFs> fs = Rc<MemoryFs>::make();
  std::string css;
  std::string error;

  void compile(const std::string& source) {
    CompileOptions options = CompileOptions::defaults();
    // The file system is shared with the options, so its counts can still be read after the
    // compile.
    options.fs = fs;
    SourceMap map;
    Result<std::string> result = compile_source(source, options, map);
    if (result.ok()) {
      css = result.value();
    } else {
      error = result.error().text();
    }
  }
};

TEST(ModuleLoading, AFileIsReadTwiceThenTakenFromTheCache) {
  LoadingRun run;
  run.fs->add("r.scss", ".r { a: b; }\n");
  run.compile("@import \"r.scss\";\n@import \"r.scss\";\n@import \"r.scss\";\n@import \"r.scss\";\n");
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.fs->count("read r.scss"), 2u);
  // Every import still runs the file.
  size_t rules = 0;
  // Each search starts one past the last match, so no rule is counted twice.
  for (size_t at = run.css.find(".r {"); at != std::string::npos; at = run.css.find(".r {", at + 1)) ++rules;
  EXPECT_EQ(rules, 4u);
}

TEST(ModuleLoading, AModuleUsedFromTwoStylesheetsRunsOnce) {
  LoadingRun run;
  // The @debug serves as a run counter: it prints once for each time the module's body is
  // evaluated.
  run.fs->add("m.scss", "$n: 1;\n@debug ran;\n");
  run.fs->add("user.scss", "@use \"m.scss\";\n$copy: m.$n;\n");
  testing::internal::CaptureStderr();
  run.compile("@use \"m.scss\";\n@use \"user.scss\";\nx { a: user.$copy + m.$n; }\n");
  const std::string stderr_text = testing::internal::GetCapturedStderr();
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.css, "x {\n  a: 2;\n}\n");
  // Needed before the next check: with no "ran" at all, both searches would give npos and compare
  // equal.
  ASSERT_NE(stderr_text.find("ran"), std::string::npos);
  EXPECT_EQ(stderr_text.find("ran"), stderr_text.rfind("ran"));
}

TEST(ModuleLoading, RelativeUrlsJoinTheCurrentUrlAbsoluteOnesStandAlone) {
  LoadingRun run;
  run.fs->add("dir/a.scss", "@use \"b.scss\";\n$v: b.$v;\n");
  run.fs->add("dir/b.scss", "$v: 1;\n");
  run.fs->add("abs/c.scss", "$v: 2;\n");
  run.compile("@use \"dir/a.scss\";\n@use \"/abs/c.scss\";\nx { a: a.$v c.$v; }\n");
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.css, "x {\n  a: 1 2;\n}\n");
  // The source passed in goes by the url "stdin", and relative urls in it are joined to that as if
  // it were a directory.
  EXPECT_EQ(run.fs->count("canonicalize stdin/dir/a.scss"), 1u);
  // Joined to the url of the file that names it, with one slash.
  EXPECT_EQ(run.fs->count("canonicalize dir/a.scss/b.scss"), 1u);
  EXPECT_EQ(run.fs->count("canonicalize /abs/c.scss"), 1u);
}

TEST(ModuleLoading, AFailedCanonicalizeReadsTheUrlAsWritten) {
  LoadingRun run;
  run.fs->refuse_canonicalize();
  run.fs->add("a.scss", "$v: 1;\n");
  run.compile("@use \"a.scss\";\nx { a: a.$v; }\n");
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.fs->count("read a.scss"), 1u);
  // The joined path is used only for canonicalizing. Once that fails, the read must not fall back
  // to it.
  EXPECT_EQ(run.fs->count("read stdin/a.scss"), 0u);
}

TEST(ModuleLoading, FileErrors) {
  struct Case {
    const char* what;
    std::string contents;
    const char* expected;
  };
  // Empty contents mean that the file is never added. The invalid bytes are reported without an
  // excerpt, while the missing file is reported at the @use rule that asked for it, its semicolon
  // left out.
  const Case cases[] = {
      {"bytes that are not UTF-8", std::string("a { b: \xFF; }\n"), "Error: Invalid UTF-8.\n"},
      {"a missing file", "",
       "Error: No such file or directory\n  \u2577\n1 \u2502 @use \"f.scss\";\n  \u2502 ^^^^^^^^^^^^^\n  \u2575\n"
       "./stdin:1:1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoadingRun run;
    if (!c.contents.empty()) run.fs->add("f.scss", c.contents);
    run.compile("@use \"f.scss\";\n");
    EXPECT_EQ(run.error, c.expected);
  }
}

TEST(ModuleLoading, TheExtensionChoosesTheSyntax) {
  LoadingRun run;
  run.fs->add("plain.css", "$x: 1;\n");
  run.compile("@use \"plain.css\";\n");
  // Only the start of the report is compared; the excerpt and location after it are left open.
  EXPECT_EQ(run.error.rfind("Error: Sass variables aren't allowed in plain CSS.", 0), 0u) << run.error;

  LoadingRun other;
  // An extension that names no syntax is read as SCSS, so the variable is accepted here.
  other.fs->add("styles.txt", "$x: 1;\na { b: $x; }\n");
  other.compile("@use \"styles.txt\";\n");
  EXPECT_EQ(other.css, "a {\n  b: 1;\n}\n");
}

TEST(ModuleLoading, DeepChainsOfLoadsEndInAnError) {
  for (const char* rule : {"@import", "@use", "@forward"}) {
    SCOPED_TRACE(rule);
    CompileOptions options = CompileOptions::defaults();
    // The chain is made long enough that the depth limit is met before its end. Each of the three
    // rules loads in its own way, so each has to be stopped with the same error.
    options.fs = Rc<testing_fs::ChainFs>::make(rule, 1000000);
    SourceMap map;
    Result<std::string> css = compile_source(std::string(rule) + " \"f0.scss\";\n", options, map);
    ASSERT_FALSE(css.ok());
    EXPECT_EQ(css.error().message(), "Nesting too deep.");
  }
}

}  // namespace
}  // namespace tovin
