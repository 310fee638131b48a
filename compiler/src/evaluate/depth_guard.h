#pragma once
// DepthGuard: the bound on every recursion of the evaluator.
#include <cstdint>

#include "error/result.h"
#include "source/source_span.h"

namespace tovin {

// Bounds the evaluator's recursion: nested expressions and statements, calls of functions and
// mixins, content blocks, module loads and imports. Each level holds a `DepthGuard::Level`;
// entering one past the limit is the error "Nesting too deep." at the given span, so hostile
// input ends in an error and never in a stack overflow.
class DepthGuard {
 public:
  // Deep enough for any real stylesheet, shallow enough for the native stack even in a
  // sanitizer build, where frames are several times larger.
  static constexpr uint32_t kDefaultLimit = 1000;

  explicit DepthGuard(uint32_t limit = kDefaultLimit) : limit_(limit) {}
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;

  // One level, left when it is destroyed.
  class [[nodiscard]] Level {
   public:
    Level(Level&& other) noexcept : guard_(other.guard_), weight_(other.weight_) { other.guard_ = nullptr; }
    Level& operator=(Level&&) = delete;
    ~Level() {
      if (guard_) guard_->depth_ -= weight_;
    }

   private:
    friend class DepthGuard;
    Level(DepthGuard* guard, uint32_t weight) : guard_(guard), weight_(weight) {}
    DepthGuard* guard_;
    uint32_t weight_;
  };

  // `auto level = TOVIN_TRY(guard.enter(span));`
  Result<Level> enter(SourceSpan span) { return enter_weighted(span, 1); }

  // A level that counts as `weight` levels: for recursions whose native frames are several
  // times deeper than one expression's (a call of a function, mixin or content block).
  Result<Level> enter_weighted(SourceSpan span, uint32_t weight) {
    if (depth_ + weight > limit_) return too_deep(span);
    depth_ += weight;
    return Level(this, weight);
  }

  // The same, with the span computed only when the limit is reached.
  template <class SpanFn>
  Result<Level> enter_lazy(SpanFn&& span_of) {
    if (depth_ >= limit_) return too_deep(span_of());
    ++depth_;
    return Level(this, 1);
  }

  uint32_t depth() const { return depth_; }
  uint32_t limit() const { return limit_; }

 private:
  static ErrorPtr too_deep(SourceSpan span);

  uint32_t depth_ = 0;
  uint32_t limit_;
};

}  // namespace tovin
