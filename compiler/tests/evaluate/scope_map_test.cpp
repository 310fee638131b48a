// The scope map against a plain ordered map under random insertions, overwrites and removals,
// across the size where it starts to index its entries and back below it; where the shortcuts
// can be switched, its hashed index against its search along the entries too.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "evaluate/scope_map.h"
#include "support/scoped_shortcuts.h"

namespace tovin {
namespace {

TEST(ScopeMap, AgreesWithAnOrderedMapAtEverySize) {
  testing_shortcuts::ScopedShortcuts indexed(true);
  // Names interned in one order and inserted in another, as a stylesheet that mentions a
  // setting before it defines it does.
  std::vector<Identifier> names;
  for (int i = 0; i < 300; ++i) names.push_back(Identifier::from_string("scope-map-test-" + std::to_string(i)));
  std::mt19937 random(7);
  Rc<ScopeMap<int>> map = Rc<ScopeMap<int>>::make();
  std::map<uint32_t, int> model;
  int step = 0;
  const auto apply = [&](Identifier name, bool remove) {
    ++step;
    if (remove) {
      const std::optional<int> removed = map->remove(name);
      const auto it = model.find(name.key());
      ASSERT_EQ(removed.has_value(), it != model.end());
      if (removed) {
        EXPECT_EQ(*removed, it->second);
        model.erase(it);
      }
    } else {
      const std::optional<int> before = map->insert(name, step);
      const auto it = model.find(name.key());
      ASSERT_EQ(before.has_value(), it != model.end());
      if (before) {
        EXPECT_EQ(*before, it->second);
      }
      model[name.key()] = step;
    }
    ASSERT_EQ(map->size(), model.size());
    for (const Identifier probe : {name, names[step % names.size()]}) {
      const int* found = map->find(probe);
      if (testing_shortcuts::ScopedShortcuts::applies(false)) {
        testing_shortcuts::ScopedShortcuts searched(false);
        ASSERT_EQ(map->find(probe), found) << step;
      }
      const auto it = model.find(probe.key());
      ASSERT_EQ(found != nullptr, it != model.end()) << step;
      if (found) {
        EXPECT_EQ(*found, it->second);
      }
    }
  };
  // Growing to hundreds of names, mostly insertions.
  for (int i = 0; i < 3000; ++i) apply(names[random() % names.size()], random() % 4 == 0);
  for (Identifier name : names) apply(name, true);
  // A few names, the map growing past the indexed size and shrinking below it in turn.
  for (int i = 0; i < 8000; ++i) {
    const bool shrinking = (i / 500) % 2 == 1;
    apply(names[random() % 24], random() % 4 < (shrinking ? 3u : 1u));
  }
  std::vector<uint32_t> listed;
  for (const auto* entry : map->entries_in_name_order()) listed.push_back(entry->name.key());
  std::vector<uint32_t> expected;
  for (const auto& [key, value] : model) expected.push_back(key);
  EXPECT_EQ(listed, expected);
}

}  // namespace
}  // namespace tovin
