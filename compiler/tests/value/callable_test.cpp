// The owning callable behind built-in and host functions: a plain function, one with state of
// its own that every copy shares, and an empty one that answers with an error.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "error/sass_error.h"
#include "evaluate/builtin_context.h"
#include "evaluate/environment.h"
#include "evaluate/visitor.h"
#include "options/compile_options.h"
#include "selector/extend/extension_store.h"
#include "source/source_map.h"
#include "value/argument_result.h"
#include "value/callable.h"
#include "value/sass_value.h"

namespace tovin {
namespace {

// The answer is the number of positional arguments, so a caller can tell from it whether the
// arguments reached the function.
Result<SassValue> callable_test_count(ArgumentResult&& arguments, BuiltinContext&) {
  return SassValue::number(static_cast<double>(arguments.positional.size()));
}

struct CallableTestCounter : RcObject {
  int calls = 0;
};

// The state comes in by reference and is incremented before the return, so the first call answers
// 1 and the count carries over to the next call.
Result<SassValue> callable_test_counted(CallableTestCounter& counter, ArgumentResult&&, BuiltinContext&) {
  return SassValue::number(++counter.calls);
}

class BuiltinFnCalls : public testing::Test {
 protected:
  // Passes two nulls, so a function that counts its arguments answers 2. A failed call gives -1,
  // which no test here expects. The check is an EXPECT because gtest's ASSERT macros cannot be
  // used in a function that returns a value.
  double number_of(const BuiltinFn& fn) {
    ArgumentResult arguments;
    arguments.positional.assign(2, SassValue::null());
    Result<SassValue> result = fn(std::move(arguments), context_);
    EXPECT_TRUE(result.ok());
    return result.ok() ? result.value().as_number().value() : -1;
  }

  // The order of these members matters: visitor_ is built from options_ and map_, and context_
  // from visitor_. Members are initialised in declaration order, so moving one up would hand over
  // an object not yet built.
  CompileOptions options_ = CompileOptions::defaults();
  SourceMap map_;
  Visitor visitor_{options_, map_, SourceSpan(), Environment::make()};
  EvaluatorBuiltinContext context_{visitor_};
};

TEST_F(BuiltinFnCalls, APlainFunctionTakesTheArguments) {
  const BuiltinFn fn = callable_test_count;
  EXPECT_TRUE(fn);
  EXPECT_EQ(fn.plain(), &callable_test_count);
  EXPECT_EQ(number_of(fn), 2);
}

TEST_F(BuiltinFnCalls, CopiesShareTheState) {
  Rc<CallableTestCounter> counter = Rc<CallableTestCounter>::make();
  const BuiltinFn fn = BuiltinFn::with_state<CallableTestCounter, callable_test_counted>(counter);
  const BuiltinFn copy = fn;
  // A callable with state has no plain function pointer to give, so callers of plain() must expect
  // null.
  EXPECT_EQ(fn.plain(), nullptr);
  EXPECT_EQ(number_of(fn), 1);
  EXPECT_EQ(number_of(copy), 2);
  EXPECT_EQ(counter->calls, 2);
}

TEST_F(BuiltinFnCalls, AnEmptyOneIsAnErrorNotACrash) {
  const BuiltinFn empty;
  EXPECT_FALSE(empty);
  Result<SassValue> result = empty(ArgumentResult(), context_);
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error().message(), "Internal error: a function without a body was called.");
}

}  // namespace
}  // namespace tovin
