#pragma once
#include <atomic>
#include <cstdint>
#include <functional>

#include "error/result.h"
#include "evaluate/forward.h"

namespace tovin {

class SassValue;

// The signature of every built-in and custom function. The function consumes the arguments:
// it takes them apart as it likes, and the caller drops what is left. By reference, so that
// the call moves nothing on the way in.
using BuiltinFn = std::function<Result<SassValue>(ArgumentResult&&, Visitor&)>;

// The process-wide counter that numbers every built-in and custom function; function
// references compare by these ids, so no two functions ever share one.
class FunctionIdCounter {
 public:
  // The current value; the counter goes up by one.
  static uint64_t next() { return counter_.fetch_add(1, std::memory_order_relaxed); }

 private:
  static inline std::atomic<uint64_t> counter_{0};
};

// A built-in function: its callable and its id.
struct Builtin {
  BuiltinFn fn;
  uint64_t id = 0;

  Builtin() = default;
  Builtin(BuiltinFn f, uint64_t i) : fn(std::move(f)), id(i) {}
  // Takes a fresh id from the counter.
  static Builtin make(BuiltinFn f) { return Builtin(std::move(f), FunctionIdCounter::next()); }
};

}  // namespace tovin
