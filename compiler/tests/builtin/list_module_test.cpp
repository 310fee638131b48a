// list.slash, which has no global name, called directly; what list.append copies.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "builtin/list/list_functions.h"
#include "error/sass_error.h"
#include "evaluate/argument_result.h"
#include "evaluate/builtin_context.h"
#include "evaluate/environment.h"
#include "evaluate/visitor.h"
#include "options/compile_options.h"
#include "selector/extend/extension_store.h"
#include "serializer/serialize_value.h"
#include "source/source_map.h"
#include "support/scoped_shortcuts.h"
#include "value/argument_result.h"
#include "value/sass_map.h"

namespace tovin {
namespace {

// Returns the inspected list or the error message as plain text. When a name is given, only the
// first value is passed, under that name, so the vector must not be empty.
std::string list_test_slash(std::vector<SassValue> positional, const char* named = nullptr) {
  CompileOptions options = CompileOptions::defaults();
  SourceMap map;
  Visitor visitor{options, map, SourceSpan(), Environment::make()};
  EvaluatorBuiltinContext context(visitor);
  ArgumentResult args;
  if (named) {
    args.named.insert_or_assign(Identifier::from_text(named), std::move(positional.front()));
  } else {
    args.positional = std::move(positional);
  }
  Result<SassValue> result = list_slash(std::move(args), context);
  if (!result.ok()) return std::string(result.error().message());
  // The separator is checked on the value itself, since the expected text alone would not prove
  // which kind of list came back.
  if (result.value().list_separator() != ListSeparator::Slash) return "(not a slash list)";
  Result<std::string> text = inspect_value(result.value(), SourceSpan());
  return text.ok() ? text.value() : std::string(text.error().message());
}

TEST(ListModule, SlashTakesOneListOrSeveralElements) {
  const SassValue a = SassValue::unquoted("a");
  const SassValue b = SassValue::unquoted("b");
  const SassValue space_pair = SassValue::list({a, b}, ListSeparator::Space, Brackets::Bracketed);
  // A map with one pair offers fewer than two elements, so it fails with the same message as a
  // lone value.
  SassMap one_pair;
  one_pair.insert(a, SourceSpan(), b);
  const SassValue map = SassValue::map(std::move(one_pair));

  EXPECT_EQ(list_test_slash({a, b, SassValue::unquoted("c")}), "a / b / c");
  EXPECT_EQ(list_test_slash({space_pair}), "a / b");  // its brackets are dropped
  EXPECT_EQ(list_test_slash({space_pair}, "elements"), "a / b");
  EXPECT_EQ(list_test_slash({a}), "At least two elements are required.");
  EXPECT_EQ(list_test_slash({map}), "At least two elements are required.");
  EXPECT_EQ(list_test_slash({}), "At least one argument must be passed.");
}

// list.append grows a list in place only when the call holds its only handle and the shortcuts
// are on; otherwise, with the same result, it copies the elements.
TEST(ListModule, AppendTakesTheElementsOnlyFromTheOnlyHolder) {
  CompileOptions options = CompileOptions::defaults();
  SourceMap map;
  Visitor visitor{options, map, SourceSpan(), Environment::make()};
  EvaluatorBuiltinContext context(visitor);
  // The list is taken by value, so the call site decides who holds it: passing a variable leaves a
  // second handle with the caller, while std::move gives the only one away.
  auto append = [&](SassValue list) {
    ArgumentResult args;
    args.positional.push_back(std::move(list));
    args.positional.push_back(SassValue::unquoted("z"));
    return list_append(std::move(args), context).take_value();
  };
  // The spare capacity matters: with room for eight, the fourth element fits without reallocating,
  // so a changed address can only mean that the elements were copied.
  auto abc = [] {
    std::vector<SassValue> elems;
    elems.reserve(8);
    for (const char* e : {"a", "b", "c"}) elems.push_back(SassValue::unquoted(e));
    return SassValue::list(std::move(elems), ListSeparator::Comma);
  };
  const SassValue expected = SassValue::list(
      {SassValue::unquoted("a"), SassValue::unquoted("b"), SassValue::unquoted("c"), SassValue::unquoted("z")},
      ListSeparator::Comma);
  for (bool on : {true, false}) {
    // Where the shortcuts cannot be switched off, the second round would expect a copy that does
    // not happen, so it is skipped.
    if (!on && !kShortcutsSwitchable) continue;
    testing_shortcuts::ScopedShortcuts shortcuts(on);
    SassValue shared = abc();
    EXPECT_TRUE(append(shared).equals(expected));
    // The caller's handle is still alive during the append, so its list must keep three elements
    // in both rounds.
    EXPECT_EQ(shared.list_elems().size(), 3u);

    SassValue only = abc();
    // Noted before the list is moved away; it is only compared afterwards, never dereferenced.
    const SassValue* storage = only.list_elems().data();
    SassValue grown = append(std::move(only));
    EXPECT_TRUE(grown.equals(expected));
    // The address must be unchanged with the shortcuts on and different with them off, while the
    // check above wants equal contents either way.
    EXPECT_EQ(grown.list_elems().data() == storage, on);
  }
}

}  // namespace
}  // namespace tovin
