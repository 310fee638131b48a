#pragma once
// Lets evaluator tests put the visitor where a statement would find it mid-run and read the
// state groups a nested run replaces.
#include <string>
#include <utility>

#include "evaluate/visitor_state.h"

namespace tovin {

struct VisitorTestAccess {
  static void set_current_parent(Visitor& visitor, CssTreeIdx parent) { visitor.out_.current_parent = parent; }
  static void set_enclosing_declaration(Visitor& visitor, std::string name) {
    visitor.out_.enclosing_declaration = std::move(name);
  }
  static Visitor::Output& output(Visitor& visitor) { return visitor.out_; }
  static Visitor::Run& run(Visitor& visitor) { return visitor.run_; }
  static Visitor::Memo& memo(Visitor& visitor) { return visitor.memo_; }
  static const EnvironmentPtr& environment(const Visitor& visitor) { return visitor.environment(); }
  static ContextFlags& context(Visitor& visitor) { return visitor.context_; }
  static ModuleLoader& loader(Visitor& visitor) { return visitor.loader_; }
};

}  // namespace tovin
