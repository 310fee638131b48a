#pragma once
// The callables behind built-in and custom functions and built-in mixins, and their ids.
#include <cstddef>
#include <cstdint>
#include <utility>

#include "error/result.h"
#include "utils/rc.h"

namespace tovin {

class SassValue;
class ArgumentResult;
class BuiltinContext;

// The signature of every built-in and custom function. The function consumes the arguments:
// it takes them apart as it likes, and the caller drops what is left. By reference, so that
// the call moves nothing on the way in.
//
// Built-ins are plain functions; a host's function keeps state of its own (its channel, its
// name), held through Rc and handed back to it on every call.
class BuiltinFn {
 public:
  using Plain = Result<SassValue> (*)(ArgumentResult&&, BuiltinContext&);
  using Stateful = Result<SassValue> (*)(RcObject& state, ArgumentResult&&, BuiltinContext&);

  BuiltinFn() = default;
  BuiltinFn(std::nullptr_t) {}
  BuiltinFn(Plain fn) : plain_(fn) {}
  BuiltinFn(Stateful fn, Rc<RcObject> state) : stateful_(fn), state_(std::move(state)) {}

  // `fn` called with the `State` record it was made with.
  template <class State, Result<SassValue> (*Fn)(State&, ArgumentResult&&, BuiltinContext&)>
  static BuiltinFn with_state(Rc<State> state) {
    return BuiltinFn(
        [](RcObject& held, ArgumentResult&& arguments, BuiltinContext& context) {
          return Fn(static_cast<State&>(held), std::move(arguments), context);
        },
        Rc<RcObject>(std::move(state)));
  }

  explicit operator bool() const { return plain_ != nullptr || stateful_ != nullptr; }
  // The plain function it calls; null for one with state.
  Plain plain() const { return plain_; }
  // An empty callable answers with an internal error rather than crashing.
  Result<SassValue> operator()(ArgumentResult&& arguments, BuiltinContext& context) const;

 private:
  Plain plain_ = nullptr;
  Stateful stateful_ = nullptr;
  Rc<RcObject> state_;
};

// The signature of a built-in mixin.
using BuiltinMixinFn = Status (*)(ArgumentResult&&, BuiltinContext&);

// The process-wide counter that numbers every built-in and custom function; function
// references compare by these ids, so no two functions ever share one.
class FunctionIdCounter {
 public:
  // The current value; the counter goes up by one.
  static uint64_t next();
};

// A built-in function: its callable and its id.
struct Builtin {
  BuiltinFn fn;
  uint64_t id = 0;
  // The function returns its first argument changed and changes that value in place when the
  // call holds the only reference to it, without running any stylesheet code meanwhile: an
  // assignment `$x: f($x, ...)` may hand it the variable's value instead of a copy.
  bool updates_first_argument = false;

  Builtin() = default;
  Builtin(BuiltinFn f, uint64_t i) : fn(std::move(f)), id(i) {}
  // Takes a fresh id from the counter.
  static Builtin make(BuiltinFn f) { return Builtin(std::move(f), FunctionIdCounter::next()); }
};

}  // namespace tovin
