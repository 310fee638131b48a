#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "selector/extend/extension_store.h"
#include "support/selector_builders.h"
#include "support/selector_test_support.h"
#include "support/scoped_shortcuts.h"

namespace tovin::extension_store_test {
namespace {

using namespace selector_test;

// One step of a stylesheet as the evaluator drives the store: a style rule, or an `@extend`
// inside the last rule.
struct Step {
  enum Kind { Rule, Extend, OptionalExtend } kind;
  const char* text;
  // Index into the media contexts of the test; -1 outside media rules.
  int media = -1;
};
Step rule(const char* selector) { return {Step::Rule, selector}; }
Step extend(const char* target, int media = -1) { return {Step::Extend, target, media}; }
Step optional_extend(const char* target) { return {Step::OptionalExtend, target}; }

SimpleSelector simple_of(const char* text) { return parse_complex(text).components[0].compound().components()[0]; }

std::vector<MediaQuery> media_of(const char* type) { return {MediaQuery{std::nullopt, type, {}, true}}; }

class Script {
 public:
  // Runs the steps; the first failure ends the run, as it ends a compilation.
  Status run(const std::vector<Step>& steps) {
    for (const Step& step : steps) {
      if (step.kind == Step::Rule) {
        rules.push_back(store.add_selector(parse_list(step.text)).value());
        continue;
      }
      const std::vector<MediaQuery>* media = step.media < 0 ? nullptr : &contexts[static_cast<size_t>(step.media)];
      SourceSpan span{static_cast<uint32_t>(10 * rules.size()), static_cast<uint32_t>(10 * rules.size() + 5)};
      TOVIN_TRY(store.add_extension(rules.back(), simple_of(step.text), step.kind == Step::OptionalExtend, media,
                                    span));
    }
    return ok_status();
  }

  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const ExtendedSelector& handle : rules) out.push_back(text_of(handle.selector_list()));
    return out;
  }

  ExtensionStore store{SourceSpan{}};
  std::vector<ExtendedSelector> rules;
  std::vector<std::vector<MediaQuery>> contexts = {media_of("screen"), media_of("print")};
};

TEST(ExtensionStore, ScriptedSequencesGiveFinalSelectorsOfEarlierAndLaterRules) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> expected;  // per rule, in order
  };
  const Case cases[] = {
      {"later rule extends an earlier one",
       {rule(".a"), rule(".b"), extend(".a")},
       {".a, .b", ".b"}},
      {"extension before the rule",
       {rule(".b"), extend(".a"), rule(".a")},
       {".b", ".a, .b"}},
      {"chain through an earlier extender",
       {rule(".a"), rule(".b"), extend(".a"), rule(".c"), extend(".b")},
       {".a, .b, .c", ".b, .c", ".c"}},
      {"a rule extended as registered is reached later through its extender's name",
       {rule(".b"), extend(".a"), rule(".a"), rule(".c"), extend(".b")},
       {".b, .c", ".a, .b, .c", ".c"}},
      {"and through its own, an id",
       {rule(".b"), extend("#a"), rule("#a"), rule(".c"), extend("#a")},
       {".b", "#a, .c, .b", ".c"}},
      {"a placeholder rule extended as registered",
       {rule(".b"), extend("%p"), rule("%p")},
       {".b", ".b"}},
      {"transitive: the chained extension applies to later rules",
       {rule(".b"), extend(".a"), rule(".c"), extend(".b"), rule(".a")},
       {".b, .c", ".c", ".a, .b, .c"}},
      {"transitive over three links",
       {rule(".b"), extend(".a"), rule(".c"), extend(".b"), rule(".d"), extend(".c"), rule(".a")},
       {".b, .c, .d", ".c, .d", ".d", ".a, .b, .c, .d"}},
      {"the rest of the compound is unified with the extender",
       {rule(".a.c"), rule(".b"), extend(".a")},
       {".a.c, .c.b", ".b"}},
      {"the ancestors are woven",
       {rule(".x .a"), rule(".y .b"), extend(".a")},
       {".x .a, .x .y .b, .y .x .b", ".y .b"}},
      {":not gets one pseudo per alternative",
       {rule(":not(.a)"), rule(".b"), extend(".a")},
       {":not(.a):not(.b)", ".b"}},
      {":is takes the alternatives inside",
       {rule(":is(.a)"), rule(".b"), extend(".a")},
       {":is(.a, .b)", ".b"}},
      {"a selector pseudo registered inside is rewritten by a later extension",
       {rule(".x :is(.a)"), rule(".b"), extend(".a"), rule(".c"), extend(".b")},
       {".x :is(.a, .b, .c)", ".b, .c", ".c"}},
      {"an extension with no match changes nothing",
       {rule(".a"), rule(".b"), extend(".missing")},
       {".a", ".b"}},
      {"placeholders are extended and stay unwritten",
       {rule("%p"), rule(".b"), extend("%p")},
       {".b", ".b"}},
      {"two targets from one rule",
       {rule(".a"), rule(".c"), rule(".b"), extend(".a"), extend(".c")},
       {".a, .b", ".c, .b", ".b"}},
      {"every complex selector of the extender",
       {rule(".a"), rule(".b, .c"), extend(".a")},
       {".a, .b, .c", ".b, .c"}},
      {"an extender more specific than what covers it stays",
       {rule(".a"), rule(".a.b"), extend(".a")},
       {".a, .a.b", ".a.b"}},
      {"each of several rules of the target is settled the same way",
       {rule(".a"), rule(".a"), rule(".a.b"), extend(".a"), rule(".c"), rule(".c"), rule(".d"), extend(".c")},
       {".a, .a.b", ".a, .a.b", ".a.b", ".c, .d", ".c, .d", ".d"}},
      {"a covered result is trimmed",
       {rule(".a.b"), rule(".c"), extend(".a"), extend(".b")},
       {".a.b, .c", ".c"}},
      {"duplicate originals keep the first position",
       {rule(".a, .a, .c"), rule(".b"), extend(".c")},
       {".a, .c, .b", ".b"}},
      {"a loop terminates",
       {rule("a"), extend("b"), rule("b"), extend("a")},
       {"a, b", "b, a"}},
      {"self-extension",
       {rule(".a"), extend(".a")},
       {".a"}},
      {"a rewritten rule is reached through the parts it kept and the parts it gained",
       {rule(".a, .q"), rule(".b"), extend(".a"), rule(".c"), extend(".q"), rule(".d"), extend(".b"), rule(".e"),
        extend(".a")},
       {".a, .e, .b, .d, .q, .c", ".b, .d", ".c", ".d", ".e"}},
      {"merging optional and mandatory from the same rule",
       {rule(".a"), rule(".b"), optional_extend(".a"), extend(".a")},
       {".a, .b", ".b"}},
  };
  for (const Case& c : cases) {
    Script script;
    Status s = script.run(c.steps);
    ASSERT_TRUE(s.ok()) << c.name << ": " << s.error().text();
    EXPECT_EQ(script.texts(), c.expected) << c.name;
  }
}

TEST(ExtensionStore, DifferentMediaContextsOfOneExtensionFail) {
  Script script;
  // Outside and inside a media rule merge; a second, different media rule does not.
  Status s = script.run({rule(".a"), rule(".b"), extend(".a"), extend(".a", 0), extend(".a", 0), extend(".a", 1)});
  ASSERT_FALSE(s.ok());
  EXPECT_EQ(s.error().message(), "You may not @extend the same selector from within different media queries.");
  // The span is the failing extension's.
  EXPECT_EQ(*s.error().span(), (SourceSpan{20, 25}));
  EXPECT_EQ(script.texts(), (std::vector<std::string>{".a, .b", ".b"}));
}

TEST(ExtensionStore, MediaConflictFoundThroughAChainedExtension) {
  // `.c` extends `.a` under print; `.b` extends `.a` under screen; `.c` extending `.b` derives
  // `.c` extending `.a` under screen, which clashes with the first.
  Script script;
  Status s = script.run({rule(".a"), rule(".c"), extend(".a", 1), rule(".b"), extend(".a", 0), rule(".c"), extend(".b")});
  ASSERT_FALSE(s.ok());
  EXPECT_EQ(s.error().message(), "You may not @extend the same selector from within different media queries.");
}

TEST(ExtensionStore, MergeRules) {
  const ComplexSelector a = parse_complex(".a");
  const SimpleSelector target = simple_of(".t");
  Rc<const MediaContext> screen = Rc<const MediaContext>::make(media_of("screen"));
  Rc<const MediaContext> screen_again = Rc<const MediaContext>::make(media_of("screen"));
  auto ext = [&](bool optional, Rc<const MediaContext> media, SourceSpan span = {}) {
    return Extension{a, std::move(media), target, span, 1000, optional, false};
  };

  // An optional one without media gives way; two mandatory ones make a new mandatory-free one
  // with the first media context found.
  Result<Extension> kept = Extension::merge(ext(false, screen, {1, 2}), ext(true, nullptr, {3, 4}));
  ASSERT_TRUE(kept.ok());
  EXPECT_EQ(kept.value().span, (SourceSpan{1, 2}));
  Result<Extension> other = Extension::merge(ext(true, nullptr, {1, 2}), ext(false, screen, {3, 4}));
  ASSERT_TRUE(other.ok());
  EXPECT_EQ(other.value().span, (SourceSpan{3, 4}));
  Result<Extension> fresh = Extension::merge(ext(false, nullptr, {1, 2}), ext(false, screen_again, {3, 4}));
  ASSERT_TRUE(fresh.ok());
  EXPECT_TRUE(fresh.value().is_optional);
  EXPECT_EQ(fresh.value().media_context, screen_again);
  EXPECT_EQ(fresh.value().span, (SourceSpan{1, 2}));
  EXPECT_TRUE(Extension::merge(ext(false, screen), ext(false, screen_again)).ok());

  Extension different = ext(false, nullptr, {7, 9});
  different.extender = parse_complex(".x > .y");
  Result<Extension> failed = Extension::merge(ext(false, nullptr, {3, 4}), different);
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.error().message(), ".a and .x > .y aren't the same extension.");
  EXPECT_EQ(*failed.error().span(), (SourceSpan{3, 9}));
  Extension untargeted = ext(false, nullptr);
  untargeted.target.reset();
  EXPECT_FALSE(Extension::merge(ext(false, nullptr), untargeted).ok());
}

TEST(ExtensionStore, OriginalsAreTheVisibleListsAsWritten) {
  ExtensionStore store{SourceSpan{}};
  SelectorList invisible = parse_list("%p, %q");
  SelectorList mixed = parse_list("%p, .a");
  (void)store.add_selector(invisible);
  EXPECT_TRUE(store.originals().empty());
  (void)store.add_selector(mixed);
  EXPECT_EQ(store.originals().size(), 2u);
  EXPECT_TRUE(store.originals().contains(mixed.components[0].unique_id()));
  EXPECT_TRUE(store.originals().contains(mixed.components[1].unique_id()));
  EXPECT_FALSE(store.has_extensions());
}

TEST(ExtensionStore, ExtendingRewritesSelectorsFiledUnderTheirNewParts) {
  // After `.a` becomes `.a, .b`, the rule is also filed under `.b`, so extending `.b` reaches it.
  ExtensionStore store{SourceSpan{}};
  ExtendedSelector a = store.add_selector(parse_list(".a")).value();
  ASSERT_TRUE(store.add_extension(parse_list(".b"), simple_of(".a"), false, nullptr, {}).ok());
  ASSERT_TRUE(store.add_extension(parse_list(".c"), simple_of(".b"), false, nullptr, {}).ok());
  EXPECT_EQ(text_of(a.selector_list()), ".a, .b, .c");
}

// A registered rule of one simple selector rewritten beside its one extender is filed only under
// what the extender adds. Later extensions must reach it as they reach the same rule registered
// after the extension, which is extended and then filed under every part.
TEST(ExtensionStore, RewrittenOneSimpleRuleIsReachedAsOneRegisteredExtended) {
  struct Case {
    const char* rule;
    const char* extender;
    const char* part;  // a simple selector of the extender, extended afterwards
  };
  const Case cases[] = {
      {".a", ".b", ".b"},          {".a", ".b.c", ".c"},         {".a", ".x .b", ".x"},
      {".a", ".x > .b", ".b"},     {".a", ":is(.b, .c)", ".c"},  {".a", ":not(.b)", ".b"},
      {"a", ".b:hover", ":hover"}, {"%p", ".b", ".b"},           {".a", ".a.b", ".b"},
      {"#i", ".b", ".b"},          {"#i", "#j", "#j"},
      {".a", ".x,\n.b", ".b"},
      // The extender holds the rule's simple selector: rewriting files the rule under the target
      // while the target's rules are rewritten.
      {".a", ".a .b", ".b"},       {".a", ".a + .b", ".a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.rule) + " by " + c.extender);
    Script rewritten;
    ASSERT_TRUE(rewritten
                    .run({rule(c.rule), rule(c.extender), extend(c.rule), rule(".f"), extend(c.part), rule(".g"),
                          extend(c.rule)})
                    .ok());
    Script registered_later;
    ASSERT_TRUE(registered_later
                    .run({rule(c.extender), extend(c.rule), rule(c.rule), rule(".f"), extend(c.part), rule(".g"),
                          extend(c.rule)})
                    .ok());
    EXPECT_EQ(rewritten.texts()[0], registered_later.texts()[1]);
  }
}

SelectorList nested_has(int depth) {
  SelectorList list = parse_list(".a");
  const InternedString has = nm("has");
  for (int i = 0; i < depth; ++i) {
    Pseudo pseudo(has, true, true, SourceSpan());
    list = SelectorList{{one(std::move(pseudo).with_selector(std::move(list)))}, {}};
  }
  return list;
}

// Selectors nest pseudos far deeper than any text can: extending goes down a bounded number of
// levels and neither fails nor overflows the stack.
TEST(ExtensionStore, DeeplyNestedPseudosAreBounded) {
  ExtensionStore store{SourceSpan{}};
  ExtendedSelector deep = store.add_selector(nested_has(1000)).value();
  ExtendedSelector within = store.add_selector(nested_has(200)).value();
  ExtendedSelector flattened = store.add_selector(parse_list(":is(:is(.a))")).value();
  ASSERT_TRUE(store.add_extension(parse_list(".b"), simple_of(".a"), false, nullptr, {}).ok());
  EXPECT_EQ(text_of(flattened.selector_list()), ":is(.a, .b)");
  EXPECT_EQ(within.selector_list().nesting_depth(), 200u);
  EXPECT_NE(text_of(within.selector_list()).find("(.a, .b)"), std::string::npos);
  EXPECT_EQ(deep.selector_list(), nested_has(1000));
}

}  // namespace
}  // namespace tovin::extension_store_test

namespace tovin::extension_store_test {
namespace {

// A rule rewritten by the general steps is filed again under all its parts after each rewrite,
// so the lists of its parts fill with repeats, which are dropped as they grow and when a target's
// rules are read: each later extension still rewrites it once.
TEST(ExtensionStore, RuleFiledAgainAfterEveryRewriteIsRewrittenOncePerExtension) {
  std::vector<std::string> names;
  for (int i = 0; i < 40; ++i) names.push_back(".x" + std::to_string(i));
  std::vector<Step> steps = {rule(".a .b")};
  for (const std::string& name : names) {
    steps.push_back(rule(name.c_str()));
    steps.push_back(extend(".a"));
  }
  steps.push_back(rule(".y"));
  steps.push_back(extend(".b"));
  Script script;
  ASSERT_TRUE(script.run(steps).ok());
  // A later extender goes beside the rule, before the earlier ones.
  std::string expected = ".a .b, .a .y";
  for (auto name = names.rbegin(); name != names.rend(); ++name) expected += ", " + *name + " .b, " + *name + " .y";
  EXPECT_EQ(script.texts()[0], expected);
}

}  // namespace
}  // namespace tovin::extension_store_test

namespace tovin::extension_store_test {
namespace {

// Rules `.r<i> {@extend %p}` after one rule of `target_rule`, as steps; the names live in `names`.
std::vector<Step> many_extenders_of_p(std::vector<std::string>& names, int count, const char* target_rule = "%p") {
  names.reserve(names.size() + static_cast<size_t>(count));
  std::vector<Step> steps = {rule(target_rule)};
  for (int i = 0; i < count; ++i) {
    names.push_back(".r" + std::to_string(i));
    steps.push_back(rule(names.back().c_str()));
    steps.push_back(extend("%p"));
  }
  return steps;
}

// A list past trimming is rewritten member by member. Each later extension must leave it as
// extending the whole list by that extension alone does.
TEST(ExtensionStore, ListPastTrimmingIsRewrittenAsTheWholeListWouldBe) {
  struct Case {
    const char* extender;
    const char* target;
  };
  const Case cases[] = {
      {".z", "%p"},                 // the member at the front
      {".x .y", ".r50"},            // one in the middle, by a complex extender
      {".k.m", ".r7"},              // unified with the member's compound
      {".q", ".k"},                 // a member gained by the last extension
      {".n", ".s"},                 // inside a selector pseudo
      {".w", ".t"},                 // two members hold it
  };
  std::vector<std::string> names;
  std::vector<Step> steps = many_extenders_of_p(names, 110);
  for (const char* extender : {".a :is(.s)", ".t .u", ".v .t"}) {
    steps.push_back(rule(extender));
    steps.push_back(extend("%p"));
  }
  Script script;
  ASSERT_TRUE(script.run(steps).ok());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.extender) + " extends " + c.target);
    const SelectorList before = script.rules[0].selector_list();
    ASSERT_GT(before.components.size(), ExtensionStore::kMaxTrimmedSize);
    const ComplexSelector extender = parse_complex(c.extender);
    ExtensionsByExtender extensions(ComplexSelectorHash{});
    extensions.insert({extender, Extension{extender, nullptr, simple_of(c.target), {}, extender.specificity().max,
                                           false, false}});
    ExtensionMap map;
    map.emplace(simple_of(c.target), std::move(extensions));
    const std::string expected = text_of(script.store.extend_list(before, map));
    ASSERT_TRUE(script.run({rule(c.extender), extend(c.target)}).ok());
    EXPECT_EQ(text_of(script.rules[0].selector_list()), expected);
  }
}

// What `work_for` charges for 4,000 steps is about twice what it charges for 2,000, not four times.
// The shortcuts (aliases, deferred lists, linked lists, hashed lookups) make it so: they are on.
template <class WorkFor>
void expect_linear_work(WorkFor work_for) {
  const testing_shortcuts::ScopedShortcuts on(true);
  const uint64_t smaller = work_for(2000);
  const uint64_t larger = work_for(4000);
  EXPECT_LT(larger, smaller * 5 / 2) << smaller << " then " << larger;
}

// Each new extender of a target with thousands costs the same: what the store charges its budget
// for twice the extenders is about twice as much, not four times. In the second rule two members
// of one list hold the target, so every extension rewrites both.
TEST(ExtensionStore, WorkOfManyExtendersOfOneTargetGrowsLinearly) {
  for (const char* target_rule : {"%p", ".x %p, .y %p"}) {
    SCOPED_TRACE(target_rule);
    auto work_for = [&](int count) {
      std::vector<std::string> names;
      Script script;
      EXPECT_TRUE(script.run(many_extenders_of_p(names, count, target_rule)).ok());
      return script.store.work_done();
    };
    expect_linear_work(work_for);
  }
}

}  // namespace
}  // namespace tovin::extension_store_test

namespace tovin::extension_store_test {
namespace {

// `.a1 {@extend .a0}`, `.a2 {@extend .a1}` ... after one `.a0` rule, the links writing nothing,
// as the evaluator drives the store; then a rule of a middle link, which takes every later one.
TEST(ExtensionStore, WorkOfAChainOfExtendsGrowsLinearly) {
  expect_linear_work([](int count) {
    Script script;
    auto name = [](int i) { return ".a" + std::to_string(i); };
    EXPECT_TRUE(script.run({rule(".a0")}).ok());
    for (int i = 1; i <= count; ++i) {
      const std::string link = name(i);
      const std::string target = name(i - 1);
      EXPECT_TRUE(script.run({rule(link.c_str()), extend(target.c_str())}).ok());
      script.store.forget_unwritten(script.rules.back());
    }
    const std::string middle = name(count / 2);
    EXPECT_TRUE(script.run({rule(middle.c_str())}).ok());
    std::string first = name(0);
    std::string last = middle;
    for (int i = 1; i <= count; ++i) first += ", " + name(i);
    for (int i = count / 2 + 1; i <= count; ++i) last += ", " + name(i);
    EXPECT_EQ(script.texts().front(), first);
    EXPECT_EQ(script.texts().back(), last);
    return script.store.work_done();
  });
}

// `.aN {@extend .a(N-1)}` down to `.a1 {@extend .a0}`, then the `.a0` rule, as the evaluator
// drives the store: every link but one writes nothing; the one in the middle that writes keeps
// its list, which holds every later link, and a complex extender of the last link, recorded
// first, reaches every rule.
TEST(ExtensionStore, WorkOfAChainOfExtendsWrittenInReverseGrowsLinearly) {
  expect_linear_work([](int count) {
    Script script;
    auto name = [](int i) { return ".a" + std::to_string(i); };
    const std::string last = name(count);
    EXPECT_TRUE(script.run({rule(".p .q"), extend(last.c_str())}).ok());
    const int middle = count / 2;
    ExtendedSelector written = ExtendedSelector::make(SelectorList{});
    for (int i = count; i >= 1; --i) {
      const std::string link = name(i);
      const std::string target = name(i - 1);
      EXPECT_TRUE(script.run({rule(link.c_str()), extend(target.c_str())}).ok());
      if (i == middle) {
        written = script.rules.back();
      } else {
        script.store.forget_unwritten(script.rules.back());
      }
    }
    EXPECT_TRUE(script.run({rule(".a0")}).ok());
    std::string first = name(0);
    std::string kept = name(middle);
    for (int i = 1; i <= count; ++i) first += ", " + name(i);
    for (int i = middle + 1; i <= count; ++i) kept += ", " + name(i);
    EXPECT_EQ(script.texts().back(), first + ", .p .q");
    EXPECT_EQ(text_of(written.selector_list()), kept + ", .p .q");
    return script.store.work_done();
  });
}

}  // namespace
}  // namespace tovin::extension_store_test
