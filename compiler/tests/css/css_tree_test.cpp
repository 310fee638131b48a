/*
 * Builds small trees of CSS statements through add_stmt, which hands back an index that can serve
 * as the parent of later statements, then checks the links, the borrow rules and the outcome of
 * finish. Finishing consumes the tree and yields a FinishedCssTree, whose nodes are walked from
 * the top level down. Bad indices, conflicting borrows and impossible nestings come back as error
 * results, and many tests compare their messages word for word. The CssStmt tests cover how
 * declarations read, what a copy without children carries and which statements count as invisible.
 */
#include <gtest/gtest.h>

#include <functional>

#include "support/css_builders.h"
#include "error/sass_error.h"
#include "css/css_tree.h"
#include "serializer/selector_writer.h"
#include "serializer/serialize_value.h"
#include "value/sass_value.h"

namespace tovin::css_tree_test {
namespace {

using namespace css_test;

std::string selector_text(const CssStmtRef& stmt) {
  auto text = serialize_selector_list(stmt.as_style_rule().selector.selector_list(),
                                      default_compile_options(StyleMode::Expanded), SourceSpan());
  return text.ok() ? text.value() : std::string(text.error().message());
}

// Takes the tree by value because finish consumes it, so callers move theirs in and build a new
// one for further statements. A failed finish is recorded as a test failure, and an empty finished
// tree is returned in its place.
FinishedCssTree finished(CssTree tree) {
  auto result = std::move(tree).finish();
  EXPECT_TRUE(result.ok()) << result.error().message();
  return result.ok() ? std::move(result).take_value() : CssTree().finish().take_value();
}

// The statements of a range, to index.
std::vector<CssNode> nodes(const CssNodeRange& range) { return std::vector<CssNode>(range.begin(), range.end()); }

TEST(CssTree, EmptyTreeFinishesEmpty) {
  CssTree tree;
  // The root takes slot 0 from the start, so a tree without statements has size 1 although it
  // finishes empty.
  EXPECT_EQ(tree.size(), 1u);
  EXPECT_TRUE(finished(std::move(tree)).empty());
}

TEST(CssTree, FinishMovesChildrenDepthFirst) {
  // A under the root, B and then C under A, D under B, E at the top level again.
  CssTree tree;
  // Indices follow the order of adding, after the root at 0: a is 1, b 2, c 3, d 4 and e 5. The
  // finished order is a, b, d, c, e, so d moves in front of c.
  CssTreeIdx a = tree.add_stmt(rule({"a"}), CssTree::ROOT);
  CssTreeIdx b = tree.add_stmt(rule({"b"}), a);
  tree.add_stmt(rule({"c"}), a);
  tree.add_stmt(rule({"d"}), b);
  tree.add_stmt(rule({"e"}), CssTree::ROOT);
  EXPECT_EQ(a, 1u);
  EXPECT_EQ(tree.parent_of(b).value(), a);
  // Index 3 is c; d was added later but hangs under b. A node without children answers with an
  // empty optional, not with an error.
  EXPECT_EQ(tree.last_child(a).value(), std::optional<CssTreeIdx>(3));
  EXPECT_EQ(tree.last_child(3).value(), std::nullopt);

  FinishedCssTree tree_out = finished(std::move(tree));
  std::vector<CssNode> top = nodes(tree_out.top_level());
  ASSERT_EQ(top.size(), 2u);
  EXPECT_EQ(selector_text(top[0]), "a");
  EXPECT_EQ(selector_text(top[1]), "e");
  std::vector<CssNode> under_a = nodes(top[0].children());
  ASSERT_EQ(under_a.size(), 2u);
  EXPECT_EQ(selector_text(under_a[0]), "b");
  EXPECT_EQ(selector_text(under_a[1]), "c");
  ASSERT_EQ(under_a[0].children().size(), 1u);
  EXPECT_EQ(selector_text(*under_a[0].children().begin()), "d");
  EXPECT_TRUE(under_a[1].children().empty());
  EXPECT_TRUE(top[1].children().empty());
}

TEST(CssTree, HasLaterSibling) {
  CssTree tree;
  EXPECT_FALSE(tree.has_later_sibling(CssTree::ROOT).value());
  CssTreeIdx a = tree.add_stmt(rule({"a"}), CssTree::ROOT);
  CssTreeIdx only = tree.add_stmt(null_decl("x"), a);
  EXPECT_FALSE(tree.has_later_sibling(a).value());
  EXPECT_FALSE(tree.has_later_sibling(only).value());
  CssTreeIdx b = tree.add_stmt(rule({"b"}), CssTree::ROOT);
  EXPECT_TRUE(tree.has_later_sibling(a).value());
  EXPECT_FALSE(tree.has_later_sibling(b).value());

  auto out_of_range = tree.has_later_sibling(99);
  ASSERT_FALSE(out_of_range.ok());
  EXPECT_EQ(out_of_range.error().message(), "internal error: CSS tree index out of range");
  EXPECT_FALSE(tree.parent_of(CssTree::ROOT).ok());
}

TEST(CssTree, ParentNotYetInTheTreeIsAnInternalError) {
  CssTree tree;
  // Parent 7 does not exist, since the tree holds just the root and this rule at index 1. The
  // failure surfaces in finish, not at the call that caused it.
  tree.add_stmt(rule({"a"}), 7);
  auto result = std::move(tree).finish();
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error().message(), "internal error: CSS tree index out of range");
}

TEST(CssTree, AFullTreeDropsTheStatementAndSaysSo) {
  // The limit leaves the root out: with 2 allowed, a and b fill the tree and its size is 3.
  CssTree tree(2);
  EXPECT_TRUE(tree.has_room_for(2));
  CssTreeIdx a = tree.add_stmt(rule({"a"}), CssTree::ROOT);
  tree.add_stmt(rule({"b"}), a);
  // A request for no more room still succeeds in a full tree. Asking does not count as overflow;
  // the flag goes up when add_stmt has to drop a statement.
  EXPECT_TRUE(tree.has_room_for(0));
  EXPECT_FALSE(tree.has_room_for(1));
  EXPECT_FALSE(tree.overflowed());
  // The dropped rule gets kNone instead of an index and the size stays 3. finish then fails, so
  // output that lacks a rule is not passed on as complete.
  EXPECT_EQ(tree.add_stmt(rule({"c"}), a), CssTreeStore::kNone);
  EXPECT_TRUE(tree.overflowed());
  EXPECT_EQ(tree.size(), 3u);
  auto result = std::move(tree).finish();
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error().message(), "Output too large: more than 2 CSS statements.");

  // The default tree takes what its arrays' segments hold, and no tree takes more.
  EXPECT_EQ(CssTree().overflow_error(SourceSpan())->message(), "Output too large: more than 134217663 CSS statements.");
  // A limit of 2^40 is cut down to kMaxStmts, so an empty tree has room for exactly that many and
  // not for one more. The shift needs a 64-bit size_t.
  CssTree capped(size_t{1} << 40);
  EXPECT_TRUE(capped.has_room_for(CssTree::kMaxStmts));
  EXPECT_FALSE(capped.has_room_for(CssTree::kMaxStmts + 1));
}

TEST(CssTree, GuardsAndNodesStayValidWhenTheirTreeMoves) {
  CssTree tree;
  CssTreeIdx a = tree.add_stmt(rule({"a"}), CssTree::ROOT);
  tree.add_stmt(decl("x", "y"), a);
  CssTree moved;
  {
    // The guard is taken before the move and read after it. Its borrow also has to travel with the
    // cells, which is why get_mut on the new tree fails until this block ends.
    auto held = tree.get(a);
    moved = std::move(tree);
    EXPECT_EQ(held.value()->kind(), CssStmt::Kind::StyleRule);
    EXPECT_FALSE(moved.get_mut(a).ok());
  }
  FinishedCssTree finished_tree = finished(std::move(moved));
  // The node is taken before its tree moves into kept and read afterwards, so nodes must not
  // depend on the address of the FinishedCssTree object they came from.
  CssNode top = *finished_tree.begin();
  FinishedCssTree kept = std::move(finished_tree);
  EXPECT_EQ(selector_text(top), "a");
  EXPECT_EQ((*top.children().begin()).as_declaration().name().as_str(), "x");
}

TEST(CssTree, ChildUnderALeafIsAnInternalError) {
  CssTree tree;
  CssTreeIdx a = tree.add_stmt(rule({"a"}), CssTree::ROOT);
  // A declaration cannot hold children. Adding width under it goes through at first, and finish
  // reports the error.
  CssTreeIdx d = tree.add_stmt(decl("color", "red"), a);
  tree.add_stmt(decl("width", "1px"), d);
  auto result = std::move(tree).finish();
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error().message(), "internal error: entered unreachable code");

  CssTree childless;
  CssTreeIdx leaf = childless.add_stmt(rule({"a"}), CssTree::ROOT);
  auto applied = childless.apply_children(leaf);
  ASSERT_FALSE(applied.ok());
  EXPECT_EQ(applied.error().message(), "internal error: no entry found for key");
}

TEST(CssTree, CellBorrowStates) {
  CssTree tree;
  CssTreeIdx a = tree.add_stmt(rule({"a"}), CssTree::ROOT);
  {
    // Readers share a cell, so two guards on one statement are fine, but get_mut fails while they
    // are alive.
    auto first = tree.get(a);
    auto second = tree.get(a);
    ASSERT_TRUE(first.ok() && second.ok());
    EXPECT_EQ(first.value()->kind(), CssStmt::Kind::StyleRule);
    // Cells keep their place while the tree grows under a reader.
    for (int i = 0; i < 1000; ++i) tree.add_stmt(null_decl("x"), a);
    EXPECT_EQ(first.value()->kind(), CssStmt::Kind::StyleRule);
    auto writer = tree.get_mut(a);
    ASSERT_FALSE(writer.ok());
    EXPECT_EQ(writer.error().message(), "internal error: already borrowed");
  }
  {
    auto writer = tree.get_mut(a);
    ASSERT_TRUE(writer.ok());
    writer.value().set_group_end(true);
    EXPECT_TRUE(writer.value()->is_group_end());
    auto reader = tree.get(a);
    ASSERT_FALSE(reader.ok());
    EXPECT_EQ(reader.error().message(), "internal error: already mutably borrowed");
  }
  auto reader = tree.get(a);
  ASSERT_TRUE(reader.ok());
  EXPECT_TRUE(reader.value()->is_group_end());
  // The root is a slot without a statement, so get succeeds and stmt is null. Index 5000 lies past
  // the 1002 slots in use and is an error.
  EXPECT_EQ(tree.get(CssTree::ROOT).value().stmt(), nullptr);
  EXPECT_FALSE(tree.get(5000).ok());
}

// The unguarded kind test and group mark answer as `get` and `get_mut` would, borrows
// included.
TEST(CssTree, StyleRuleTestAndGroupEndFollowTheGuards) {
  CssTree tree;
  CssTreeIdx a = tree.add_stmt(rule({"a"}), CssTree::ROOT);
  CssTreeIdx d = tree.add_stmt(null_decl("x"), a);
  EXPECT_TRUE(tree.is_style_rule(a).value());
  EXPECT_FALSE(tree.is_style_rule(d).value());
  EXPECT_FALSE(tree.is_style_rule(CssTree::ROOT).value());
  EXPECT_FALSE(tree.is_style_rule(5000).ok());
  {
    // A live reader allows the kind test, which reads, and blocks the mark, which writes.
    auto reader = tree.get(a);
    EXPECT_TRUE(tree.is_style_rule(a).value());
    Status marked = tree.set_group_end(a);
    ASSERT_FALSE(marked.ok());
    EXPECT_EQ(marked.error().message(), "internal error: already borrowed");
  }
  {
    auto writer = tree.get_mut(a);
    Result<bool> read = tree.is_style_rule(a);
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error().message(), "internal error: already mutably borrowed");
  }
  // Marking the root succeeds although it has no statement to mark, so callers need no special
  // case.
  EXPECT_TRUE(tree.set_group_end(CssTree::ROOT).ok());
  ASSERT_TRUE(tree.set_group_end(a).ok());
  EXPECT_TRUE(tree.get(a).value()->is_group_end());
  EXPECT_FALSE(tree.set_group_end(5000).ok());

  // The same through the parent, for its last child; nothing for a node without children.
  CssTreeIdx b = tree.add_stmt(rule({"b"}), CssTree::ROOT);
  {
    // The root's last child is now b, so a reader on b has to block a mark made through the root.
    auto reader = tree.get(b);
    Status marked = tree.set_last_child_group_end(CssTree::ROOT);
    ASSERT_FALSE(marked.ok());
    EXPECT_EQ(marked.error().message(), "internal error: already borrowed");
  }
  EXPECT_FALSE(tree.get(b).value()->is_group_end());
  ASSERT_TRUE(tree.set_last_child_group_end(CssTree::ROOT).ok());
  EXPECT_TRUE(tree.get(b).value()->is_group_end());
  EXPECT_TRUE(tree.set_last_child_group_end(b).ok());
  EXPECT_FALSE(tree.set_last_child_group_end(5000).ok());
}

// The tree keeps the mark beside a node's links: a statement handed over marked keeps it, a
// kind without the mark takes none, and the parent index in the same word, unlinked included,
// reads back unchanged.
TEST(CssTree, GroupEndMarksSitBesideTheLinks) {
  CssTree tree;
  CssTreeIdx a = tree.add_stmt(rule({"a"}), CssTree::ROOT);
  CssTreeIdx m = tree.add_stmt(media({query("print")}, true), a);
  CssTreeIdx d = tree.add_stmt(decl("x", "y"), m);
  // Parent 5000 does not exist, so this statement is stored but linked to nothing: get still reads
  // it with its mark, and parent_of gives kNone. A tree with such a statement does not finish, so
  // the test stops before that step.
  CssTreeIdx unlinked = tree.add_stmt(supports("(a: b)", true), 5000);
  ASSERT_TRUE(tree.set_group_end(a).ok());
  // A declaration has no mark to set: the call succeeds and is_group_end stays false.
  ASSERT_TRUE(tree.set_group_end(d).ok());
  for (CssTreeIdx marked : {a, m, unlinked}) EXPECT_TRUE(tree.get(marked).value()->is_group_end());
  EXPECT_FALSE(tree.get(d).value()->is_group_end());
  EXPECT_EQ(tree.parent_of(m).value(), a);
  EXPECT_EQ(tree.parent_of(d).value(), m);
  EXPECT_EQ(tree.parent_of(unlinked).value(), CssTreeIdx{CssTreeStore::kNone});
}

// A declaration reads alike wherever it is held: whole in a statement, read or written, and
// kept by the tree, which holds a plain text as its view alone.
TEST(CssStmt, DeclarationsReadAlikeHeldOrKept) {
  const InternedString name = InternedString::intern_view("--x");
  const SourceSpan span(3, 7);
  const CssDeclaration declarations[] = {
      CssDeclaration::plain_text(name, span, true),
      CssDeclaration(name, SassValue::number(2, Unit::from_name_view("px")), span, true),
  };
  for (const CssDeclaration& declaration : declarations) {
    CssStmt held = CssDeclaration(declaration);
    CssTree tree;
    tree.add_stmt(CssDeclaration(declaration), CssTree::ROOT);
    FinishedCssTree kept = finished(std::move(tree));
    for (const CssStmtRef& stmt : {held.ref(), CssStmtRef(held.mut()), CssStmtRef(*kept.begin())}) {
      const CssDeclarationView view = stmt.as_declaration();
      EXPECT_EQ(view.name(), name);
      EXPECT_TRUE(view.is_custom_property());
      EXPECT_EQ(view.is_plain_text(), declaration.is_plain_text());
      EXPECT_EQ(view.value_span().begin, span.begin);
      EXPECT_EQ(view.value_span().end, span.end);
      EXPECT_FALSE(view.is_blank());
      // A plain text declaration holds no text of its own, so sass_value returns the one passed
      // in, as an unquoted string. For the other declaration the argument has no effect and 2px
      // comes out.
      const SassValue expected = declaration.is_plain_text() ? SassValue::unquoted("text") : declaration.value;
      EXPECT_TRUE(view.sass_value("text").equals(expected));
    }
  }
}

TEST(CssStmt, CopyWithoutChildrenSharesTheSelector) {
  CssStmt original = rule({"a"}, true);
  CssStmt copy = original.copy_without_children().take_value();
  EXPECT_TRUE(copy.is_group_end());
  EXPECT_TRUE(copy.as_style_rule().selector == original.as_style_rule().selector);
  // A later rewrite by the extension store shows in both.
  original.as_style_rule().selector.replace_selector_list(sl({one(type("a")), one(type("b"))}));
  // The rewrite went through original alone, so copy reads a, b because both hold one selector.
  // Code that needs an independent selector cannot get it from this copy.
  EXPECT_EQ(selector_text(copy.ref()), "a, b");
}

TEST(CssStmt, CopyWithoutChildrenCopiesTheHeads) {
  CssTree tree;
  // Each top-level statement gets a child, so that the loop below proves the copies leave children
  // out rather than having had none to take.
  CssTreeIdx m = tree.add_stmt(media({query("screen", {"(color)"})}, true), CssTree::ROOT);
  tree.add_stmt(rule({"a"}), m);
  CssTreeIdx u = tree.add_stmt(at_rule("font-face", "x", true, true), CssTree::ROOT);
  tree.add_stmt(decl("src", "y"), u);
  CssTreeIdx s = tree.add_stmt(supports("(a: b)", true), CssTree::ROOT);
  tree.add_stmt(rule({"c"}), s);
  CssTreeIdx k = tree.add_stmt(keyframes({KeyframeSelector::percent("50")}), CssTree::ROOT);
  tree.add_stmt(decl("x", "y"), k);
  FinishedCssTree tree_out = finished(std::move(tree));
  std::vector<CssNode> top = nodes(tree_out.top_level());

  for (const CssNode& stmt : top) {
    CssStmt copy = stmt.copy_without_children().take_value();
    EXPECT_EQ(copy.kind(), stmt.kind());
    EXPECT_FALSE(stmt.children().empty());
    EXPECT_EQ(copy.is_group_end(), stmt.is_group_end());
    // The copy starts a branch of its own.
    CssTree branch;
    CssTreeIdx copied = branch.add_stmt(std::move(copy), CssTree::ROOT);
    EXPECT_EQ(branch.last_child(copied).value(), std::nullopt);
  }
  CssStmt media_copy = top[0].copy_without_children().take_value();
  EXPECT_EQ(media_copy.as_media().queries, top[0].as_media().queries);
  CssStmt at_copy = top[1].copy_without_children().take_value();
  EXPECT_EQ(at_copy.as_unknown_at_rule().name, "font-face");
  EXPECT_EQ(at_copy.as_unknown_at_rule().params, "x");
  EXPECT_TRUE(at_copy.as_unknown_at_rule().has_body);
  EXPECT_EQ(top[2].copy_without_children().take_value().as_supports().params, "(a: b)");
  EXPECT_EQ(top[3].copy_without_children().take_value().as_keyframe_block().selectors,
            std::vector<KeyframeSelector>{KeyframeSelector::percent("50")});

  // Kinds that cannot have children have no head to copy, so asking for a copy is an internal
  // error.
  CssStmt leaves[] = {decl("x", "y"), comment("/* c */"), import("\"a.css\"")};
  for (const CssStmt& leaf : leaves) {
    auto copy = leaf.copy_without_children();
    ASSERT_FALSE(copy.ok());
    EXPECT_EQ(copy.error().message(), "internal error: entered unreachable code");
  }
}

TEST(CssStmt, Invisibility) {
  struct Case {
    const char* name;
    std::function<CssTreeIdx(CssTree&)> build;  // returns the statement to test
    bool invisible;
  };
  const Case cases[] = {
      {"rule without children", [](CssTree& t) { return t.add_stmt(rule({"a"}), 0); }, true},
      {"rule of null declarations",
       [](CssTree& t) {
         CssTreeIdx a = t.add_stmt(rule({"a"}), 0);
         t.add_stmt(null_decl("x"), a);
         // A list of null and an unquoted empty string has nothing to print, so y counts as blank
         // just as the null x does.
         t.add_stmt(decl("y", SassValue::list({SassValue::null(), SassValue::unquoted("")}, ListSeparator::Space)), a);
         return a;
       },
       true},
      {"rule with a quoted empty string",
       [](CssTree& t) {
         CssTreeIdx a = t.add_stmt(rule({"a"}), 0);
         // Quoted, the empty string still prints as a pair of quotes, so the rule stays visible.
         t.add_stmt(decl("x", SassValue::quoted("")), a);
         return a;
       },
       false},
      {"placeholder rule with visible children",
       [](CssTree& t) {
         // The selector list is %p, a %q. Each member contains a placeholder, so no selector is
         // left to print and the visible declaration inside does not help.
         CssTreeIdx a = t.add_stmt(rule(sl({one(placeholder("p")), cx({cp(type("a")), cp(placeholder("q"))})})), 0);
         t.add_stmt(decl("x", "y"), a);
         return a;
       },
       true},
      {"media without children", [](CssTree& t) { return t.add_stmt(media({query("screen")}), 0); }, true},
      {"media over an invisible rule",
       [](CssTree& t) {
         CssTreeIdx m = t.add_stmt(media({query("screen")}), 0);
         t.add_stmt(rule({"a"}), m);
         return m;
       },
       true},
      {"media over a visible rule",
       [](CssTree& t) {
         CssTreeIdx m = t.add_stmt(media({query("screen")}), 0);
         CssTreeIdx a = t.add_stmt(rule({"a"}), m);
         t.add_stmt(null_decl("x"), a);
         t.add_stmt(decl("y", "z"), a);
         return m;
       },
       false},
      {"supports without children", [](CssTree& t) { return t.add_stmt(supports("(a: b)"), 0); }, true},
      {"keyframes block without children",
       [](CssTree& t) { return t.add_stmt(keyframes({KeyframeSelector::to()}), 0); }, true},
      {"unknown at-rule with invisible children",
       [](CssTree& t) {
         // This at-rule stays visible though its one child is blank, where a media rule over
         // invisible content does not.
         CssTreeIdx u = t.add_stmt(at_rule("page", "", true), 0);
         t.add_stmt(null_decl("x"), u);
         return u;
       },
       false},
      {"comment", [](CssTree& t) { return t.add_stmt(comment("/**/"), 0); }, false},
      {"import", [](CssTree& t) { return t.add_stmt(import("\"a\""), 0); }, false},
  };
  for (const Case& c : cases) {
    CssTree tree;
    CssTreeIdx idx = c.build(tree);
    FinishedCssTree top = finished(std::move(tree));
    // Each build adds the statement under test first, so index 1 is also the first top-level node,
    // which is read below.
    ASSERT_EQ(idx, 1u) << c.name;
    auto invisible = (*top.begin()).is_invisible();
    ASSERT_TRUE(invisible.ok()) << c.name;
    EXPECT_EQ(invisible.value(), c.invisible) << c.name;
  }
}

TEST(CssStmt, ParentSelectorInARuleIsAnInternalError) {
  CssTree tree;
  // finish accepts the unresolved parent selector; is_invisible is what meets it, and answers with
  // an error instead of true or false.
  tree.add_stmt(rule(sl({one(parent())})), CssTree::ROOT);
  FinishedCssTree top = finished(std::move(tree));
  auto invisible = (*top.begin()).is_invisible();
  ASSERT_FALSE(invisible.ok());
  EXPECT_EQ(invisible.error().message(),
            "internal error: entered unreachable code: parent selectors should be resolved at this point");
}

}  // namespace
}  // namespace tovin::css_tree_test
