#pragma once
// ContentClosure: an @include's content block with the environment it was written in.
#include <utility>

#include "ast/forward.h"
#include "utils/rc.h"

namespace tovin {

class Environment;

// The content block of an @include, with the environment of the place it was written. The
// running mixin body and each @content in it share one.
struct ContentClosure : RcObject {
  ContentClosure(const AstContentBlock* block, StylesheetPtr tree, Rc<Environment> env)
      : block(block), tree(std::move(tree)), env(std::move(env)) {}

  // In the syntax tree that `tree` keeps alive.
  const AstContentBlock* block;
  StylesheetPtr tree;
  Rc<Environment> env;
};

}  // namespace tovin
