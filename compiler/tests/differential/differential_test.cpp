// The shortcuts against the general algorithms they stand beside: in the reference build, every
// fixture input (with the files it loads) and a few thousand generated stylesheets compile once
// with every shortcut off and once with all of them on, and the CSS, the error text and what the
// compile writes on standard error (@warn, @debug, deprecations) must agree byte for byte, but
// where the general steps alone meet the @extend budget (see general_met_extend_budget).
// TOVIN_DIFFERENTIAL_COUNT=N (environment) generates N stylesheets of each kind instead of the
// default, TOVIN_DIFFERENTIAL_SEED=S starts their seeds at S, and TOVIN_DIFFERENTIAL_SHOW=1
// prints each one with its outcome.
#include "utils/shortcuts.h"

#if defined(TOVIN_REFERENCE_BUILD)

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "compile/compile_source.h"
#include "differential/stylesheet_generator.h"
#include "error/sass_error.h"
#include "options/compile_options.h"
#include "source/source_map.h"
#include "support/fixture_cases.h"
#include "support/memory_fs.h"

namespace tovin {
namespace {

struct Outcome {
  bool ok = false;
  // The CSS, or the error's text.
  std::string text;
  std::string written;

  bool operator==(const Outcome&) const = default;
};

std::string describe(const Outcome& o) {
  return std::string(o.ok ? "CSS:\n" : "error:\n") + o.text + "\nstandard error:\n" + o.written;
}

Outcome compile_with_shortcuts(bool on, const std::string& source, InputSyntax syntax,
                               const std::vector<std::pair<std::string, std::string>>& files) {
  set_shortcuts(on);
  CompileOptions options = CompileOptions::defaults();
  options.syntax = syntax;
  if (!files.empty()) {
    Rc<testing_fs::MemoryFs> fs = Rc<testing_fs::MemoryFs>::make();
    for (const auto& [name, contents] : files) fs->add(name, contents);
    options.fs = fs;
  }
  SourceMap map;
  testing::internal::CaptureStderr();
  Result<std::string> css = compile_source(source, options, map);
  Outcome outcome;
  outcome.written = testing::internal::GetCapturedStderr();
  outcome.ok = css.ok();
  outcome.text = css.ok() ? std::move(css.value()) : css.error().text();
  set_shortcuts(false);
  return outcome;
}

// The @extend budget counts work done, and the general steps do more of it than the shortcuts:
// they may meet it where the shortcuts go on (to CSS or to a later error). That is not a
// disagreement; the other way round is.
bool general_met_extend_budget(const Outcome& general, const Outcome& shortcut) {
  constexpr std::string_view kBudget = "Error: @extend generates too many selectors";
  return !general.ok && general.text.starts_with(kBudget) && !(!shortcut.ok && shortcut.text.starts_with(kBudget));
}

// Compiles the input both ways; true when they agree. A disagreement is reported with `what`.
bool agrees(const std::string& what, const std::string& source, InputSyntax syntax,
            const std::vector<std::pair<std::string, std::string>>& files) {
  const Outcome general = compile_with_shortcuts(false, source, syntax, files);
  const Outcome shortcut = compile_with_shortcuts(true, source, syntax, files);
  if (general_met_extend_budget(general, shortcut)) return true;
  if (std::getenv("TOVIN_DIFFERENTIAL_SHOW")) std::printf("=== %s\n%s\n--- %s\n", what.c_str(), source.c_str(), describe(general).c_str());
  if (general == shortcut) return true;
  ADD_FAILURE() << what << "\nsource:\n" << source << "\n--- general paths: " << describe(general)
                << "\n--- shortcuts: " << describe(shortcut);
  return false;
}

uint64_t environment_number(const char* name, uint64_t fallback) {
  const char* text = std::getenv(name);
  return text && *text ? std::strtoull(text, nullptr, 10) : fallback;
}

// Reported disagreements stop a test after this many: one is enough to debug, a few show a pattern.
constexpr int kMaxReported = 5;

TEST(Differential, EveryFixtureInputCompilesTheSameBothWays) {
  int failures = 0;
  for (const FixtureCase& c : all_fixture_cases()) {
    const std::string what = c.file + ".txt:" + std::to_string(c.line) + ": " + c.name;
    if (!agrees(what, c.source, c.syntax, c.files) && ++failures == kMaxReported) return;
  }
}

class GeneratedStylesheets : public testing::TestWithParam<differential::GeneratedKind> {};

TEST_P(GeneratedStylesheets, CompileTheSameBothWays) {
  const differential::GeneratedKind kind = GetParam();
  // @extend scripts cost the most: one in twenty or so meets the budget, after about a second.
  const uint64_t count = environment_number("TOVIN_DIFFERENTIAL_COUNT", kind == differential::GeneratedKind::Extend ? 120 : 1000);
  const uint64_t first = environment_number("TOVIN_DIFFERENTIAL_SEED", 1);
  int failures = 0;
  for (uint64_t seed = first; seed < first + count; ++seed) {
    const differential::GeneratedStylesheet sheet = differential::generate_stylesheet(kind, seed);
    const std::string what = std::string(differential::kind_name(kind)) + ", seed " + std::to_string(seed);
    if (!agrees(what, sheet.source, InputSyntax::Scss, sheet.files) && ++failures == kMaxReported) return;
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, GeneratedStylesheets,
                         testing::Values(differential::GeneratedKind::Extend, differential::GeneratedKind::UpdateLoops,
                                         differential::GeneratedKind::Scopes, differential::GeneratedKind::MapKeys,
                                         differential::GeneratedKind::Lexical),
                         [](const testing::TestParamInfo<differential::GeneratedKind>& info) {
                           std::string name(differential::kind_name(info.param));
                           for (char& c : name) {
                             if (c == ' ') c = '_';
                           }
                           return name;
                         });

// The generators must reach what they aim at: most stylesheets compile rather than fail at once.
TEST(Differential, GeneratedStylesheetsMostlyCompile) {
  using differential::GeneratedKind;
  for (GeneratedKind kind : {GeneratedKind::Extend, GeneratedKind::UpdateLoops, GeneratedKind::Scopes,
                             GeneratedKind::MapKeys, GeneratedKind::Lexical}) {
    int compiled = 0;
    const int kSample = kind == GeneratedKind::Extend ? 30 : 200;
    for (int seed = 1; seed <= kSample; ++seed) {
      const differential::GeneratedStylesheet sheet = differential::generate_stylesheet(kind, seed);
      compiled += compile_with_shortcuts(false, sheet.source, InputSyntax::Scss, sheet.files).ok;
    }
    EXPECT_GE(compiled, kSample / 2) << differential::kind_name(kind);
  }
}

}  // namespace
}  // namespace tovin

#endif
