#pragma once
// DepthGuard: the bound on every recursion of the evaluator.
#include "error/result.h"
#include "source/source_span.h"
#include "utils/stack_limit.h"

namespace tovin {

// Bounds the evaluator's recursion: nested expressions and statements, calls of functions and
// mixins, content blocks, module loads and imports. Each level checks the native stack that is
// left (StackLimit); at the floor it is the error "Nesting too deep." at the given span, so
// hostile input ends in an error and never in a stack overflow, however large a build's frames.
class DepthGuard {
 public:
  // The headroom of each kind of level (see StackLimit::reached): expressions and statements
  // stop at the floor, calls above them and loads of stylesheets above calls. A call's body
  // takes a few kilobytes of stack, many times that in a sanitizer build.
  enum class Kind : size_t {
    Nesting = 0,
    Call = size_t{256} << 10,
    Load = size_t{512} << 10,
  };

  // `TOVIN_TRY(DepthGuard::check(span));` before going one level deeper.
  static Status check(SourceSpan span, Kind kind = Kind::Nesting) {
    if (StackLimit::reached(static_cast<size_t>(kind))) [[unlikely]]
      return too_deep(span);
    return ok_status();
  }

  // A nesting level, with the span computed only when the floor is reached.
  template <class SpanFn>
  static Status check_lazy(SpanFn&& span_of) {
    if (StackLimit::reached()) [[unlikely]]
      return too_deep(span_of());
    return ok_status();
  }

 private:
  [[gnu::cold]] static ErrorPtr too_deep(SourceSpan span);
};

}  // namespace tovin
