#pragma once
// A non-owning reference to a callable, for callbacks that do not outlive the call.
#include <type_traits>
#include <utility>

namespace tovin {

template <class Signature>
class FunctionRef;

// A reference to a callable that the callee only calls while it runs: two pointers, no
// allocation. The callable must outlive every call, so bind a FunctionRef to a named lambda or
// pass the lambda straight to the call; never keep one made from a temporary.
template <class R, class... Args>
class FunctionRef<R(Args...)> {
 public:
  // Empty: operator bool is false and calling it is not allowed.
  constexpr FunctionRef() = default;

  template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, FunctionRef> && std::is_invocable_r_v<R, F&, Args...>)
  FunctionRef(F&& callable) {
    using Target = std::remove_reference_t<F>;
    if constexpr (std::is_function_v<Target>) {
      target_.function = reinterpret_cast<void (*)()>(&callable);
      call_ = [](Storage target, Args... args) -> R {
        return reinterpret_cast<Target*>(target.function)(std::forward<Args>(args)...);
      };
    } else {
      target_.object = const_cast<void*>(static_cast<const void*>(&callable));
      call_ = [](Storage target, Args... args) -> R {
        return (*static_cast<Target*>(target.object))(std::forward<Args>(args)...);
      };
    }
  }

  R operator()(Args... args) const { return call_(target_, std::forward<Args>(args)...); }
  explicit operator bool() const { return call_ != nullptr; }

 private:
  union Storage {
    void* object;
    void (*function)();
  };
  Storage target_{nullptr};
  R (*call_)(Storage, Args...) = nullptr;
};

}  // namespace tovin
