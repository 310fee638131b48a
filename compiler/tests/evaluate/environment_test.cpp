// Where assignments land in nested scopes, the last-variable hint, closures sharing scope
// maps, and breaking the cycles closures make.
#include <gtest/gtest.h>

#include "error/sass_error.h"
#include "evaluate/environment.h"
#include "support/scoped_shortcuts.h"
#include "value/function.h"

namespace tovin {
namespace {

const VarNamespace kNoNamespace;

Identifier env_test_name(const char* text) { return Identifier::from_text(text); }

double env_test_number(Environment& env, const char* name) {
  Result<SassValue> value = env.get_var(kNoNamespace, env_test_name(name), SourceSpan());
  EXPECT_TRUE(value.ok()) << name;
  return value.ok() && value.value().is_number() ? value.value().as_number().num.value : -1;
}

void env_test_set(Environment& env, const char* name, double value, bool is_global = false,
                  bool global_assignment = false) {
  ASSERT_TRUE(env.insert_var(kNoNamespace, env_test_name(name), SassValue::number(value), is_global,
                             global_assignment)
                  .ok());
}

TEST(Environment, PlacementOfAssignments) {
  Rc<Environment> env = Environment::make();
  env_test_set(*env, "x", 1);

  // Inside a rule: a new local shadows the global, which is back after the scope.
  env->scopes().enter_new_scope();
  env_test_set(*env, "x", 2);
  EXPECT_EQ(env_test_number(*env, "x"), 2);
  env->scopes().exit_scope();
  EXPECT_EQ(env_test_number(*env, "x"), 1);

  // Inside control flow at the top level (global assignment on): the global is assigned.
  env->scopes().enter_new_scope();
  env_test_set(*env, "x", 3, false, /*global_assignment=*/true);
  env->scopes().exit_scope();
  EXPECT_EQ(env_test_number(*env, "x"), 3);

  // !global from two scopes down creates a global that did not exist.
  env->scopes().enter_new_scope();
  env->scopes().enter_new_scope();
  env_test_set(*env, "fresh", 4, /*is_global=*/true);
  env->scopes().exit_scope();
  env->scopes().exit_scope();
  EXPECT_EQ(env_test_number(*env, "fresh"), 4);

  // A local assignment reaches the enclosing (not global) scope that holds the name.
  env->scopes().enter_new_scope();
  env_test_set(*env, "outer", 5);
  env->scopes().enter_new_scope();
  env_test_set(*env, "outer", 6);
  env->scopes().exit_scope();
  EXPECT_EQ(env_test_number(*env, "outer"), 6);
  env->scopes().exit_scope();
  EXPECT_FALSE(env->var_exists(kNoNamespace, env_test_name("outer")).value());
}

TEST(Environment, UnderscoreAndHyphenNameOneVariable) {
  Rc<Environment> env = Environment::make();
  env_test_set(*env, "a_b", 1);
  EXPECT_EQ(env_test_number(*env, "a-b"), 1);
}

TEST(Environment, StaleHintIsNotUsed) {
  // The hint is a shortcut: on, so that the reference build checks it too.
  testing_shortcuts::ScopedShortcuts hint(true);
  Rc<Environment> env = Environment::make();
  env->scopes().enter_new_scope();
  env_test_set(*env, "x", 1);
  EXPECT_EQ(env_test_number(*env, "x"), 1);  // remembered in scope 1
  env->scopes().exit_scope();
  env->scopes().enter_new_scope();
  // Scope 1 is a new scope now: the hint must not find the old x there.
  Result<SassValue> gone = env->get_var(kNoNamespace, env_test_name("x"), SourceSpan(3, 5));
  ASSERT_FALSE(gone.ok());
  EXPECT_EQ(gone.error().message(), "Undefined variable.");
  EXPECT_EQ(*gone.error().span(), SourceSpan(3, 5));
}

TEST(Environment, NamespacesAreUnbound) {
  Rc<Environment> env = Environment::make();
  VarNamespace ns = Located<Identifier>{env_test_name("ns"), SourceSpan(1, 3)};
  Result<SassValue> read = env->get_var(ns, env_test_name("x"), SourceSpan());
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(read.error().message(), "There is no module with the namespace \"ns\".");
  EXPECT_FALSE(env->insert_var(ns, env_test_name("x"), SassValue(), false, true).ok());
}

TEST(Environment, ClosureSharesTheScopesThatExistedAndKeepsItsOwn) {
  Rc<Environment> env = Environment::make();
  env->scopes().enter_new_scope();  // a rule's scope, empty so far
  Rc<Environment> closure = env->new_closure();

  // Added after the closure was taken, in a scope both see.
  env_test_set(*env, "later", 1);
  EXPECT_EQ(env_test_number(*closure, "later"), 1);

  // Scopes pushed on either side afterwards stay apart.
  closure->scopes().enter_new_scope();
  env_test_set(*closure, "own", 2);
  EXPECT_FALSE(env->var_exists(kNoNamespace, env_test_name("own")).value());
  // The closure's assignment to a shared scope is seen outside.
  env_test_set(*closure, "later", 3);
  EXPECT_EQ(env_test_number(*env, "later"), 3);
}

// A scope left while a closure holds it keeps its variables for the closure; one left while
// nothing holds it is gone, and the scope entered next starts empty (whether the switch lets the
// stack keep the frame and map of a scope left for the next, or not).
TEST(Environment, AScopeLeftStaysWithTheClosureThatHoldsIt) {
  for (bool on : {true, false}) {
    if (!testing_shortcuts::ScopedShortcuts::applies(on)) continue;
    SCOPED_TRACE(on ? "shortcuts on" : "shortcuts off");
    testing_shortcuts::ScopedShortcuts shortcuts(on);
    Rc<Environment> env = Environment::make();
    env->scopes().enter_new_scope();
    env_test_set(*env, "kept", 1);
    Rc<Environment> closure = env->new_closure();
    env->scopes().exit_scope();
    env->scopes().enter_new_scope();
    EXPECT_FALSE(env->var_exists(kNoNamespace, env_test_name("kept")).value());
    EXPECT_EQ(env_test_number(*closure, "kept"), 1);
    env_test_set(*env, "gone", 2);
    env->scopes().exit_scope();
    env->scopes().enter_new_scope();
    EXPECT_FALSE(env->var_exists(kNoNamespace, env_test_name("gone")).value());
    EXPECT_EQ(env->scopes().depth(), 2u);
    EXPECT_EQ(closure->scopes().depth(), 2u);
    env->scopes().exit_scope();
    EXPECT_EQ(env_test_number(*closure, "kept"), 1);
  }
}

TEST(Environment, BreakingCyclesFreesClosuresStoredInTheirOwnScopes) {
  // A function stored in the scope its closure holds: only break_cycles frees the pair
  // (LeakSanitizer reports it otherwise).
  Rc<Environment> env = Environment::make();
  env->scopes().enter_new_scope();
  SassFunction::UserDefined user;
  user.env = env->new_closure();
  env->insert_fn(env_test_name("f"), Rc<const SassFunction>::make(SassFunction::user_defined(env_test_name("f"), user)));
  env->scopes().exit_scope();  // the scope now lives only through the closure
  env->insert_fn(env_test_name("g"), Rc<const SassFunction>::make(SassFunction::user_defined(env_test_name("g"), user)));
  env->break_cycles();
  EXPECT_FALSE(env->get_fn(env_test_name("g"), kNoNamespace).value().has_value());
}

}  // namespace
}  // namespace tovin
