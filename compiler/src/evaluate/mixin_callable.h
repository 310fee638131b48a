#pragma once
// MixinCallable: a mixin as a scope holds it, built in or declared with @mixin.
#include <variant>

#include "ast/forward.h"
#include "error/result.h"
#include "evaluate/forward.h"
#include "utils/rc.h"
#include "value/callable.h"

namespace tovin {

// A mixin as a scope holds it: built in, or declared with @mixin.
class MixinCallable : public RcObject {
 public:
  struct UserDefined {
    // The declaration, in the syntax tree that `tree` keeps alive.
    const AstMixin* decl = nullptr;
    StylesheetPtr tree;
    // The environment the mixin closes over.
    Rc<Environment> env;
  };

  explicit MixinCallable(BuiltinMixinFn fn) : data_(fn) {}
  explicit MixinCallable(UserDefined user) : data_(std::move(user)) {}

  const BuiltinMixinFn* as_builtin() const { return std::get_if<BuiltinMixinFn>(&data_); }
  const UserDefined* as_user_defined() const { return std::get_if<UserDefined>(&data_); }

 private:
  std::variant<BuiltinMixinFn, UserDefined> data_;
};

}  // namespace tovin
