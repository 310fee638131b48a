// The member views: what each one shows, where writes through it land, and the shadowing of
// module members that @import does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "error/sass_error.h"
#include "evaluate/module/map_views.h"
#include "evaluate/module/module.h"

namespace tovin {
namespace {

Identifier view_test_id(const char* text) { return Identifier::from_text(text); }

// The caller can keep the returned handle and look into the map behind a view, which is how the
// tests see where a write landed.
Rc<ScopeMap<SassValue>> view_test_map(std::initializer_list<std::pair<const char*, double>> entries) {
  Rc<ScopeMap<SassValue>> map = Rc<ScopeMap<SassValue>>::make();
  for (const auto& [name, value] : entries) map->insert(view_test_id(name), SassValue::number(value));
  return map;
}

// A missing name and a value that isn't a number both read as -1, so entries used with this helper
// need other values.
double view_test_value(const MapViewPtr<SassValue>& view, const char* name) {
  std::optional<SassValue> value = view->get(view_test_id(name));
  return value && value->is_number() ? value->as_number().num.value : -1;
}

// Sorted by text, so that the comparisons don't depend on the order in which a view lists its
// names.
std::vector<std::string> view_test_keys(const MapViewPtr<SassValue>& view) {
  std::vector<std::string> out;
  for (Identifier name : view->keys()) out.emplace_back(name.as_str());
  std::sort(out.begin(), out.end());
  return out;
}

using ViewTestNames = std::vector<std::string>;

TEST(MapView, PublicMembersHidePrivateNamesButCountThem) {
  MapViewPtr<SassValue> view =
      PublicMemberMapView<SassValue>::make(BaseMapView<SassValue>::make(view_test_map({{"a-b", 1}, {"-c", 2}})));
  EXPECT_FALSE(view->get(view_test_id("-c")));
  EXPECT_EQ(view_test_value(view, "a-b"), 1);
  EXPECT_EQ(view_test_keys(view), ViewTestNames{"a-b"});
  // The length is that of the map behind the view, so the hidden "-c" counts: 2, although one key
  // is listed.
  EXPECT_EQ(view->len(), 2u);
  // A write to a private name is refused whether the name is already in the map ("-c") or new
  // ("_d"). The unchanged length below shows that "_d" wasn't added.
  EXPECT_FALSE(view->insert(view_test_id("-c"), SassValue::number(9)));
  EXPECT_FALSE(view->insert(view_test_id("_d"), SassValue::number(9)));
  EXPECT_EQ(view->len(), 2u);
}

TEST(MapView, PrefixedAndUnprefixedRename) {
  Rc<ScopeMap<SassValue>> map = view_test_map({{"x", 1}, {"y", 2}});
  // The prefix exists only in the view: a lookup of "p-x" finds the map's "x", and listing the
  // keys puts "p-" in front of each. A name without the prefix isn't found, even if the map holds
  // it.
  MapViewPtr<SassValue> prefixed = PrefixedMapView<SassValue>::make(BaseMapView<SassValue>::make(map), "p-");
  EXPECT_EQ(view_test_value(prefixed, "p-x"), 1);
  EXPECT_FALSE(prefixed->get(view_test_id("x")));
  EXPECT_EQ(view_test_keys(prefixed), (ViewTestNames{"p-x", "p-y"}));
  // Writes reach the map under the inner name.
  prefixed->insert(view_test_id("p-y"), SassValue::number(5));
  EXPECT_EQ(map->find(view_test_id("y"))->as_number().num.value, 5);
  EXPECT_EQ(prefixed->iter().size(), 2u);

  // The reverse renaming: asking for "x" finds the map's "p-x". An entry without the prefix, here
  // "z", can't be reached or listed, but the length still counts it.
  MapViewPtr<SassValue> unprefixed =
      UnprefixedMapView<SassValue>::make(BaseMapView<SassValue>::make(view_test_map({{"p-x", 3}, {"z", 4}})), "p-");
  EXPECT_EQ(view_test_value(unprefixed, "x"), 3);
  EXPECT_FALSE(unprefixed->get(view_test_id("z")));
  EXPECT_EQ(view_test_keys(unprefixed), ViewTestNames{"x"});
  EXPECT_EQ(unprefixed->len(), 2u);
  // Stops the test here if there is no entry, as the next line reads the first one.
  ASSERT_EQ(unprefixed->iter().size(), 1u);
  EXPECT_EQ(unprefixed->iter()[0].first, view_test_id("x"));
}

TEST(MapView, MergedReadsAndWritesTheLastViewHoldingTheName) {
  Rc<ScopeMap<SassValue>> a = view_test_map({{"n", 1}, {"only-a", 2}});
  Rc<ScopeMap<SassValue>> b = view_test_map({{"n", 3}});
  // The order of the views matters: for a name in both, the later one wins, so "n" reads 3 from b
  // and not 1 from a. The length counts distinct names, 2, and not the three entries.
  MapViewPtr<SassValue> merged =
      MergedMapView<SassValue>::make({BaseMapView<SassValue>::make(a), BaseMapView<SassValue>::make(b)});
  EXPECT_EQ(view_test_value(merged, "n"), 3);
  EXPECT_EQ(view_test_value(merged, "only-a"), 2);
  EXPECT_EQ(merged->len(), 2u);

  // A write changes one map only, the one a read would take the value from. The entry for "n" in a
  // is hidden by b and keeps its 1.
  merged->insert(view_test_id("n"), SassValue::number(7));
  EXPECT_EQ(b->find(view_test_id("n"))->as_number().num.value, 7);
  EXPECT_EQ(a->find(view_test_id("n"))->as_number().num.value, 1);
  merged->insert(view_test_id("only-a"), SassValue::number(8));
  EXPECT_EQ(a->find(view_test_id("only-a"))->as_number().num.value, 8);
  // A name no view holds is not stored anywhere.
  EXPECT_FALSE(merged->insert(view_test_id("new"), SassValue::number(1)));
  EXPECT_FALSE(a->contains(view_test_id("new")) || b->contains(view_test_id("new")));

  // The name set is fixed: a later entry is readable but not listed.
  a->insert(view_test_id("later"), SassValue::number(4));
  // Reads go to the maps at the time of the call, while the listed names were settled when the
  // view was made.
  EXPECT_EQ(view_test_value(merged, "later"), 4);
  EXPECT_EQ(view_test_keys(merged), (ViewTestNames{"n", "only-a"}));
}

TEST(MapView, LimitedShowsOnlyTheAllowedNames) {
  Rc<ScopeMap<SassValue>> map = view_test_map({{"a", 1}, {"b", 2}});
  MapViewPtr<SassValue> limited =
      LimitedMapView<SassValue>::make(BaseMapView<SassValue>::make(map), NameSet({view_test_id("a")}));
  EXPECT_FALSE(limited->get(view_test_id("b")));
  EXPECT_EQ(view_test_keys(limited), ViewTestNames{"a"});
  EXPECT_EQ(limited->len(), 1u);
  // The refused write must not reach the map either: "b" keeps its 2.
  EXPECT_FALSE(limited->insert(view_test_id("b"), SassValue::number(5)));
  EXPECT_EQ(map->find(view_test_id("b"))->as_number().num.value, 2);
  // An allowed name whose entry went stays listed; iteration leaves it out.
  map->remove(view_test_id("a"));
  EXPECT_EQ(view_test_keys(limited), ViewTestNames{"a"});
  EXPECT_TRUE(limited->iter().empty());
}

TEST(Module, ShadowMembersHidesOnlyTheNamedMembers) {
  Rc<Module> module = Module::new_builtin();
  module->insert_builtin_var("a", SassValue::number(1));
  module->insert_builtin_var("b", SassValue::number(2));

  const NameSet a({view_test_id("a")});
  // The three sets are given separately, and a null one hides nothing of its sort. Only variables
  // are named here, so functions and mixins must stay the very ones of the module.
  Rc<Module> shadowed = Module::shadow_members(module, &a, nullptr, nullptr);
  ASSERT_TRUE(shadowed);
  EXPECT_EQ(shadowed->kind(), Module::Kind::Shadowed);
  EXPECT_FALSE(shadowed->var_exists(view_test_id("a")));
  EXPECT_TRUE(shadowed->var_exists(view_test_id("b")));
  EXPECT_TRUE(shadowed->scope().functions == module->scope().functions);
  EXPECT_TRUE(shadowed->scope().mixins == module->scope().mixins);
  // The module itself is untouched.
  EXPECT_TRUE(module->var_exists(view_test_id("a")));

  const NameSet other({view_test_id("zz-not-a-member")});
  // With no member to hide, the result is empty instead of a module. A caller has to check for
  // that and go on with the module it has.
  EXPECT_FALSE(Module::shadow_members(module, &other, &other, &other));
}

TEST(Module, BuiltinModulesRefuseAssignment) {
  Rc<Module> module = Module::new_builtin();
  module->insert_builtin_var("max_value", SassValue::number(1));
  // Underscores are hyphens in names.
  EXPECT_TRUE(module->var_exists(view_test_id("max-value")));
  // The variable is known to exist from the check above, so the refusal is about the module being
  // built in and not about an unknown name.
  Status status = module->set_var(view_test_id("max-value"), SourceSpan(), SassValue::number(2));
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.error().message(), "Cannot modify built-in variable.");
}

}  // namespace
}  // namespace tovin
