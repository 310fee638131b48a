// NestedRun: what a nested run replaced goes back when it ends, whether it ends normally or by
// an early error return, and a bit that an inner run changed outside the guard's mask stays.
#include <gtest/gtest.h>

#include <string>

#include "error/sass_error.h"
#include "evaluate/nested_run.h"
#include "options/compile_options.h"
#include "source/source_map.h"
#include "support/visitor_test_access.h"

namespace tovin {
namespace {

using Access = VisitorTestAccess;

class NestedRunTest : public testing::Test {
 protected:
  // Replaces every part a run can replace, then fails or succeeds.
  Status run_replacing_everything(bool fail) {
    NestedRun run(visitor);
    run.parent(7);
    run.declaration(std::string("font"));
    run.media(std::vector<MediaQuery>{}, nullptr);
    run.flags(ContextFlags::MIXIN_BODY, true);
    run.flags(ContextFlags::GLOBAL_ASSIGNMENT, false);
    run.environment(module_env);
    run.new_scope();
    run.content(Rc<const ContentClosure>::make(nullptr, StylesheetPtr(), Environment::make()));
    run.configuration(Rc<Configuration>());
    // A bit the run did not take: what happens to it inside stays.
    Access::context(visitor).set(ContextFlags::SUPPORTS_DECLARATION);
    if (fail) return SassError::from_text("stop", SourceSpan());
    return ok_status();
  }

  void expect_restored() {
    auto& out = Access::output(visitor);
    EXPECT_EQ(out.current_parent, CssTree::ROOT);
    EXPECT_FALSE(out.enclosing_declaration.has_value());
    EXPECT_FALSE(out.media_context.has_value());
    const ContextFlags flags = Access::context(visitor);
    EXPECT_FALSE(flags.has(ContextFlags::MIXIN_BODY));
    EXPECT_TRUE(flags.has(ContextFlags::GLOBAL_ASSIGNMENT));
    EXPECT_TRUE(flags.has(ContextFlags::SUPPORTS_DECLARATION));
    EXPECT_EQ(Access::run(visitor).environment.get(), main_env.get());
    EXPECT_EQ(module_env->scopes().depth(), 1u);
    EXPECT_FALSE(module_env->content);
    EXPECT_TRUE(Access::loader(visitor).configuration());
  }

  CompileOptions options = CompileOptions::defaults();
  SourceMap map;
  EnvironmentPtr main_env = Environment::make();
  EnvironmentPtr module_env = Environment::make();
  Visitor visitor{options, map, SourceSpan(), main_env};
};

TEST_F(NestedRunTest, PutsBackWhatItReplacedOnBothPaths) {
  for (const bool fail : {false, true}) {
    SCOPED_TRACE(fail ? "error return" : "normal return");
    Access::context(visitor).clear(ContextFlags::SUPPORTS_DECLARATION);
    EXPECT_EQ(run_replacing_everything(fail).ok(), !fail);
    expect_restored();
  }
}

TEST_F(NestedRunTest, KeepsTheFirstValueWhenAPartIsReplacedTwice) {
  {
    NestedRun run(visitor);
    run.parent(3);
    run.parent(5);
    EXPECT_EQ(Access::output(visitor).current_parent, 5u);
  }
  EXPECT_EQ(Access::output(visitor).current_parent, CssTree::ROOT);
}

}  // namespace
}  // namespace tovin
