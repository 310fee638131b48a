// Visitor::add_child: output passes enclosing style rules, and a parent the tree has moved on
// past is reopened as a copy so that output keeps source order.
#include <gtest/gtest.h>

#include <memory>

#include "css/css_stmt.h"
#include "error/sass_error.h"
#include "evaluate/visitor.h"
#include "options/compile_options.h"
#include "selector/extend/extension_store.h"
#include "selector/selector_parser.h"
#include "source/source_map.h"
#include "support/visitor_test_access.h"

namespace tovin {
namespace {

class VisitorPlacement : public testing::Test {
 protected:
  CssStyleRule rule(const char* text) {
    return CssStyleRule{ExtendedSelector::make(parse_selector_from_string(text, true, true, SourceSpan()).take_value())};
  }
  CssStmtKind kind_of(CssTreeIdx idx) { return visitor.tree().get(idx).take_value()->kind(); }
  CssTreeIdx parent_of(CssTreeIdx idx) { return visitor.tree().parent_of(idx).take_value(); }

  CompileOptions options = CompileOptions::defaults();
  SourceMap map;
  Visitor visitor{options, map, SourceSpan(), Environment::make()};
};

TEST_F(VisitorPlacement, PassesStyleRulesUpToTheRoot) {
  const CssTreeIdx outer = visitor.tree().add_stmt(rule(".a"), CssTree::ROOT);
  const CssTreeIdx inner = visitor.tree().add_stmt(rule(".a .b"), outer);
  VisitorTestAccess::set_current_parent(visitor, inner);
  const CssTreeIdx added = visitor.add_child(rule(".a .b .c")).take_value();
  EXPECT_EQ(parent_of(added), CssTree::ROOT);
  EXPECT_EQ(visitor.tree().size(), 4u);  // no copy: the root is never reopened
}

TEST_F(VisitorPlacement, ReopensAParentWithALaterSibling) {
  const CssTreeIdx media = visitor.tree().add_stmt(CssMedia{}, CssTree::ROOT);
  const CssTreeIdx inside = visitor.tree().add_stmt(rule(".a"), media);
  visitor.tree().add_stmt(CssMedia{}, CssTree::ROOT);  // the tree moves on past `media`

  VisitorTestAccess::set_current_parent(visitor, inside);
  const CssTreeIdx added = visitor.add_child(rule(".b")).take_value();
  const CssTreeIdx copy = parent_of(added);
  EXPECT_NE(copy, media);
  EXPECT_EQ(kind_of(copy), CssStmtKind::Media);
  EXPECT_EQ(parent_of(copy), CssTree::ROOT);
  EXPECT_FALSE(visitor.tree().has_later_sibling(copy).take_value());

  // The copy is last now: more output under it goes straight in.
  VisitorTestAccess::set_current_parent(visitor, copy);
  const CssTreeIdx next = visitor.add_child(rule(".c")).take_value();
  EXPECT_EQ(parent_of(next), copy);
}

}  // namespace
}  // namespace tovin
