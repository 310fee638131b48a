// The sass:map members without a global name (set, deep-merge, deep-remove), reached from a
// stylesheet as functions registered under their member names; results in inspect form,
// failures by their messages. Also what the map functions copy.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "builtin/map/map_functions.h"
#include "compile/compile_source.h"
#include "error/sass_error.h"
#include "evaluate/argument_result.h"
#include "evaluate/builtin_context.h"
#include "evaluate/environment.h"
#include "evaluate/visitor.h"
#include "options/compile_options.h"
#include "selector/extend/extension_store.h"
#include "source/source_map.h"
#include "support/scoped_shortcuts.h"
#include "value/argument_result.h"
#include "value/sass_map.h"

namespace tovin {
namespace {

// What `@debug` shows of the last statement's value, or the compilation's error message.
std::string map_module_run(const std::string& source) {
  CompileOptions options = CompileOptions::defaults();
  options.set_custom_function("set", Builtin::make(map_set));
  options.set_custom_function("deep-merge", Builtin::make(map_deep_merge));
  options.set_custom_function("deep-remove", Builtin::make(map_deep_remove));
  SourceMap map;
  testing::internal::CaptureStderr();
  Result<std::string> css = compile_source(source, options, map);
  std::string debug = testing::internal::GetCapturedStderr();
  if (!css.ok()) return std::string(css.error().message());
  size_t start = debug.rfind("DEBUG: ");
  if (start == std::string::npos) return "(no @debug output)";
  std::string shown = debug.substr(start + 7);
  if (!shown.empty() && shown.back() == '\n') shown.pop_back();
  return shown;
}

struct MapModuleCase {
  const char* call;
  const char* expected;
};

void map_module_check(const std::vector<MapModuleCase>& cases) {
  for (const MapModuleCase& c : cases) {
    EXPECT_EQ(map_module_run(std::string("@debug ") + c.call + ";\n"), c.expected) << c.call;
  }
}

TEST(MapModule, SetReplacesInPlaceOrAppendsAtTheEndOfAKeyPath) {
  map_module_check({
      {"set((a: 1), b, 2)", "(a: 1, b: 2)"},
      {"set((a: 1, b: 2), a, 3)", "(a: 3, b: 2)"},
      {"set((a: 1), a, b, 2)", "(a: (b: 2))"},
      {"set((a: (b: 1, c: 2), z: 0), a, b, 3)", "(a: (b: 3, c: 2), z: 0)"},
      {"set((), x, y, 1)", "(x: (y: 1))"},
      {"set((a: ()), a, b, 1)", "(a: (b: 1))"},
      {"set($map: (a: 1), $key: b, $value: 2)", "(a: 1, b: 2)"},
      {"set((a: 1), $key: b, $value: 2)", "(a: 1, b: 2)"},
  });
}

TEST(MapModule, SetNeedsAKeyAndAValueAfterTheMap) {
  map_module_check({
      {"set((a: 1))", "Expected $args to contain a key."},
      {"set((a: 1), 2)", "Expected $args to contain a value."},
      {"set((a: 1), $key: b)", "Expected $args to contain a value."},
      {"set()", "Missing argument $map."},
      {"set(1, a, b)", "$map: 1 is not a map."},
      {"set((a: 1), k, v, $other: 1)", "Missing argument $value."},
  });
}

TEST(MapModule, DeepMergeMergesNestedMapsAndReplacesEverythingElse) {
  map_module_check({
      {"deep-merge((a: (b: 1, c: 2)), (a: (c: 3, d: 4)))", "(a: (b: 1, c: 3, d: 4))"},
      {"deep-merge((a: (b: (c: 1, d: 2))), (a: (b: (c: 3)), e: 5))", "(a: (b: (c: 3, d: 2)), e: 5)"},
      {"deep-merge((a: 1), (a: (b: 2)))", "(a: (b: 2))"},
      {"deep-merge((a: (b: 2)), (a: 1))", "(a: 1)"},
      {"deep-merge((a: ()), (a: (b: c)))", "(a: (b: c))"},
      {"deep-merge((a: (b: c)), (a: ()))", "(a: (b: c))"},
      {"deep-merge((), (a: 1))", "(a: 1)"},
      {"deep-merge((a: 1), ())", "(a: 1)"},
      {"deep-merge(1, ())", "$map1: 1 is not a map."},
      {"deep-merge((), a b)", "$map2: a b is not a map."},
      {"deep-merge((), (), ())", "Only 2 arguments allowed, but 3 were passed."},
  });
}

TEST(MapModule, DeepRemoveRemovesTheLastKeyAtTheEndOfThePath) {
  map_module_check({
      {"deep-remove((a: (b: 1, c: 2)), a, b)", "(a: (c: 2))"},
      {"deep-remove((a: (b: (c: 1, d: 2))), a, b, c)", "(a: (b: (d: 2)))"},
      {"deep-remove((a: 1, b: 2), a)", "(b: 2)"},
      {"deep-remove((a: 1), a)", "()"},
      {"deep-remove((a: 1), x)", "(a: 1)"},
      {"deep-remove((a: (b: 1)), a, x)", "(a: (b: 1))"},
      // An absent last step of the path is added with the value null; an absent earlier step
      // leaves the map as it is.
      {"deep-remove((a: 1), x, y)", "(a: 1, x: null)"},
      {"deep-remove((a: 1), x, y, z)", "(a: 1)"},
      {"deep-remove((a: 1), a, y, z)", "(a: 1)"},
      {"deep-remove((a: 1))", "Missing argument $key."},
      {"deep-remove(1, a)", "$map: 1 is not a map."},
      {"deep-remove((a: 1), a, $b: 1)", "No argument named $b."},
  });
}

TEST(MapModule, DeepMergeOfHostileNestingFailsInsteadOfOverflowing) {
  const std::string nested = "$m: ();\n@for $i from 1 through 1000000 { $m: (a: $m); }\n";
  EXPECT_EQ(map_module_run(nested + "@debug deep-merge($m, $m);\n"), "Nesting too deep.");
  const std::string shallow = "$m: ();\n@for $i from 1 through 50 { $m: (a: $m); }\n";
  EXPECT_EQ(map_module_run(shallow + "@debug deep-merge($m, (b: 1)) == map-merge($m, (b: 1));\n"), "true");
}

TEST(MapModule, KeyPathsOfAnyLengthTakeConstantStack) {
  // The walks keep their own stacks: a path of thousands of keys neither recurses natively
  // nor hits a depth limit.
  // 2048 keys, past the evaluator's depth limit.
  const std::string path = "$path: append((), k, comma);\n@for $i from 1 through 11 { $path: join($path, $path); }\n";
  EXPECT_EQ(map_module_run(path + "$m: map-merge((), append($path, (z: 1))...);\n"
                                  "@debug map-get($m, append($path, z)...);\n"),
            "1");
  EXPECT_EQ(map_module_run(path + "$m: set((), join($path, (z, 2))...);\n"
                                  "@debug map-get($m, append($path, z)...);\n"),
            "2");
  EXPECT_EQ(map_module_run(path + "$m: set((), join($path, (z, 2))...);\n"
                                  "@debug map-get(deep-remove($m, append($path, z)...), $path...);\n"),
            "()");
}

// The map functions change a map in place only when the call holds its only handle and the
// shortcuts are on; a map held elsewhere is copied once and stays as it was.
TEST(MapModule, RemoveAndMergeCopyAMapOnlyWhenItIsShared) {
  testing_shortcuts::ScopedShortcuts shortcuts(true);
  CompileOptions options = CompileOptions::defaults();
  SourceMap source_map;
  Visitor visitor{options, source_map, SourceSpan(), Environment::make()};
  EvaluatorBuiltinContext context(visitor);
  auto abc = [] {
    SassMap m;
    for (const char* key : {"a", "b", "c"}) m.insert(SassValue::unquoted(key), SourceSpan(), SassValue::number(1));
    return SassValue::map(std::move(m));
  };
  auto call = [&](auto fn, SassValue a, SassValue b) {
    ArgumentResult args;
    args.positional.push_back(std::move(a));
    args.positional.push_back(std::move(b));
    return fn(std::move(args), context).take_value();
  };

  SassValue shared = abc();
  SassValue removed = call(map_remove, shared, SassValue::unquoted("b"));
  EXPECT_EQ(shared.as_map().size(), 3u);
  EXPECT_EQ(removed.as_map().size(), 2u);
  EXPECT_NE(removed.as_map().entries().data(), shared.as_map().entries().data());

  SassValue only = abc();
  const MapEntry* storage = only.as_map().entries().data();
  SassValue reused = call(map_remove, std::move(only), SassValue::unquoted("b"));
  EXPECT_EQ(reused.as_map().size(), 2u);
  EXPECT_EQ(reused.as_map().entries().data(), storage);

  // With the shortcuts off even the only holder's map is copied, to the same entries.
  if (kShortcutsSwitchable) {
    testing_shortcuts::ScopedShortcuts off(false);
    SassValue held = abc();
    const MapEntry* held_storage = held.as_map().entries().data();
    SassValue copied = call(map_remove, std::move(held), SassValue::unquoted("b"));
    EXPECT_NE(copied.as_map().entries().data(), held_storage);
    EXPECT_TRUE(copied.equals(reused));
    SassValue merged = call(map_merge, std::move(copied), abc());
    EXPECT_TRUE(merged.equals(abc()));
  }

  // Nothing to change: the result is the argument's own record.
  SassValue same = call(map_merge, removed, SassValue::list({}, ListSeparator::Comma));
  EXPECT_EQ(same.map_ptr().identity(), removed.map_ptr().identity());
  same = call(map_remove, removed, SassValue::unquoted("x"));
  EXPECT_EQ(same.map_ptr().identity(), removed.map_ptr().identity());
}

}  // namespace
}  // namespace tovin
