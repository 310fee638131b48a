// @supports: a node holding the evaluated condition, placed beside enclosing style rules.
#include <string>
#include <utility>

#include "css/css_records.h"
#include "ast/stmt_records.h"
#include "error/sass_error.h"
#include "evaluate/visitor.h"

namespace tovin {

Result<StmtOutcome> Visitor::visit_supports_rule(const AstSupportsRule& rule) {
  if (enclosing_declaration) {
    return SassError::from_text("Supports rules may not be used within nested declarations.", rule.span);
  }
  std::string condition = TOVIN_TRY(visit_supports_condition(rule.condition));
  const CssTreeIdx idx = TOVIN_TRY(add_child(CssSupports{std::move(condition), false}));
  const CssTreeIdx outer_parent = std::exchange(current_parent, idx);
  {
    ContextFlagsScope not_global(context, ContextFlags::GLOBAL_ASSIGNMENT, false);
    environment->scopes().enter_new_scope();
    TOVIN_TRY(run_supports_body(rule.body));
    environment->scopes().exit_scope();
  }
  current_parent = outer_parent;
  return StmtOutcome();
}

}  // namespace tovin
