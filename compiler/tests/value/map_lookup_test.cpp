// Map lookups by the hashed index against the general lookup (Sass equality, entry by entry in
// order): stylesheets whose maps hold keys of every kind, large enough for the index, give the
// expected CSS and errors, and the same bytes with the shortcuts off where the build can switch.
#include <gtest/gtest.h>

#include <string>

#include "compile/compile_source.h"
#include "error/sass_error.h"
#include "options/compile_options.h"
#include "source/source_map.h"
#include "support/scoped_shortcuts.h"

namespace tovin::map_lookup_test {
namespace {

// The CSS, or the error's full text, then what went to standard error.
std::string compile_both(const std::string& source) {
  SourceMap map;
  testing::internal::CaptureStderr();
  Result<std::string> css = compile_source(source, CompileOptions::defaults(), map);
  std::string out = testing::internal::GetCapturedStderr();
  if (css.ok()) return css.value() + out;
  std::string text;
  std::move(css).take_error()->write_text(text);
  return text + out;
}

// The output with the shortcuts on, after checking that they make no difference to it.
std::string compile_checked(const std::string& source) {
  std::string on;
  {
    testing_shortcuts::ScopedShortcuts shortcuts(true);
    on = compile_both(source);
  }
  if (kShortcutsSwitchable) {
    testing_shortcuts::ScopedShortcuts shortcuts(false);
    EXPECT_EQ(compile_both(source), on) << source;
  }
  return on;
}

// Sixteen keys, one of each kind, and every way of reaching them.
TEST(MapLookup, KeysOfEveryKindAgreeWithTheGeneralLookup) {
  const std::string source = R"(@use "sass:map";
@use "sass:meta";
$m: ("q": quoted, u: unquoted, 1: one, 1in: inch, 4096in: edge, 0.1: tenth, #ff0000: red,
  (1 2): space, (1, 2): comma, [1 2]: bracketed, (1 (2 3)): nested, ((k: v, l: w)): map,
  calc(1px + 10%): calc, true: yes, null: nothing, 1e300: big);
a {
  text: map.get($m, q) map.get($m, "u") map.has-key($m, "Q");
  near: map.get($m, 1.000000000004) map.has-key($m, 1.000000000006) map.get($m, 0.1 + 0.2 - 0.2);
  units: map.get($m, 96px) map.get($m, 2.54cm) map.get($m, 393216px) map.get($m, 4096.000000000004in) map.has-key($m, 1px) map.has-key($m, 1%);
  colors: map.get($m, red) map.get($m, rgba(255, 0, 0, 1)) map.get($m, hsl(0, 100%, 50%)) map.has-key($m, rgba(255, 0, 0, 0.5));
  lists: map.get($m, 1 2) map.get($m, (1, 2)) map.get($m, [1 2]) map.has-key($m, [1, 2]) map.has-key($m, 1 2 3);
  nested: map.get($m, 1 (2 3)) map.has-key($m, 1 (2, 3)) map.has-key($m, (1 2) 3);
  maps: map.get($m, (l: w, k: v)) map.has-key($m, (k: v));
  calc: map.get($m, calc(1px + 10%)) map.has-key($m, calc(10% + 1px));
  other: map.get($m, true) map.get($m, null) map.has-key($m, false) map.has-key($m, ());
  big: map.get($m, 1e300) map.has-key($m, 1.0000000001e300);
  set: meta.inspect(map.values(map.set(map.set(map.set($m, 96px, s1), 1.000000000004, s2), [1 2], s3)));
  set-path: meta.inspect(map.get(map.set($m, 2.54cm, u, x), 1in));
  merge: meta.inspect(map.values(map.merge($m, (1.000000000004: m1, (1, 2): m2, (l: w, k: v): m3, new: m4))));
  remove: meta.inspect(map.values(map.remove($m, 96px, q, (1 2), (l: w, k: v), null, 1e300, nope)));
}
)";
  EXPECT_EQ(compile_checked(source),
            "a {\n"
            "  text: quoted unquoted false;\n"
            "  near: one false tenth;\n"
            "  units: inch inch edge edge false false;\n"
            "  colors: red red red false;\n"
            "  lists: space comma bracketed false false;\n"
            "  nested: nested false false;\n"
            "  maps: map false;\n"
            "  calc: calc false;\n"
            "  other: yes nothing false false;\n"
            "  big: big false;\n"
            "  set: quoted, unquoted, s2, s1, edge, tenth, red, space, comma, s3, nested, map, calc, yes, nothing, "
            "big;\n"
            "  set-path: (u: x);\n"
            "  merge: quoted, unquoted, m1, inch, edge, tenth, red, space, m2, bracketed, nested, m3, calc, yes, "
            "nothing, big, m4;\n"
            "  remove: unquoted, one, edge, tenth, red, comma, bracketed, nested, calc, yes;\n"
            "}\n");
}

// A map literal refuses a key equal to one before it, of any kind, past the size of the index.
TEST(MapLookup, DuplicateKeysOfEveryKind) {
  const std::string eight = "$m: (a: 1, b: 2, c: 3, d: 4, e: 5, f: 6, g: 7, h: 8, ";
  const struct {
    const char* keys;
    const char* location;
  } cases[] = {
      {"1in: x, 96.000000000001px: y);", "./stdin:1:62\n"},
      {"\"k\": x, k: y);", "./stdin:1:62\n"},
      {"(1, 2): x, [1, 2]: y, (1 2): z, (1, 2): w);", "./stdin:1:86\n"},
      {"(k: v, l: w): x, (l: w, k: v): y);", "./stdin:1:71\n"},
      {"1: x, 1.000000000006: y, 1.000000000004: z);", "./stdin:1:79\n"},
      {"null: x, true: y, false: z, null: w);", "./stdin:1:82\n"},
  };
  for (const auto& c : cases) {
    const std::string text = compile_checked(eight + c.keys + "\n");
    EXPECT_TRUE(text.starts_with("Error: Duplicate key.\n")) << text;
    EXPECT_TRUE(text.ends_with(c.location)) << text;
  }
}

}  // namespace
}  // namespace tovin::map_lookup_test
