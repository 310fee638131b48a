// @supports: a node holding the evaluated condition, placed beside enclosing style rules.
#include <string>
#include <utility>

#include "css/css_records.h"
#include "ast/stmt_records.h"
#include "error/sass_error.h"
#include "evaluate/nested_run.h"
#include "evaluate/visitor_state.h"

namespace tovin {

Result<StmtOutcome> Visitor::visit_supports_rule(const AstSupportsRule& rule) {
  if (out_.enclosing_declaration) {
    return SassError::from_text("Supports rules may not be used within nested declarations.", rule.span);
  }
  // The condition is evaluated and the node added before the guard below exists, so both still
  // work with the caller's parent and scope. Only the body runs with the node as its parent and in
  // a new scope, and a failing condition adds no node.
  std::string condition = TOVIN_TRY(visit_supports_condition(rule.condition));
  const CssTreeIdx idx = TOVIN_TRY(add_child(CssSupports{std::move(condition)}));
  NestedRun run(*this);
  run.parent(idx);
  run.flags(ContextFlags::GLOBAL_ASSIGNMENT, false);
  run.new_scope();
  TOVIN_TRY(run_supports_body(rule.body));
  return StmtOutcome();
}

}  // namespace tovin
