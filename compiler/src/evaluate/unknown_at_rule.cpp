// At-rules the compiler does not know (@font-face, @page, @keyframes and the like): written as
// they are, their bodies run in place.
#include <optional>
#include <string>
#include <utility>

#include "css/css_records.h"
#include "ast/interpolation.h"
#include "ast/stmt_records.h"
#include "error/sass_error.h"
#include "evaluate/nested_run.h"
#include "evaluate/visitor_state.h"
#include "parse/names.h"

namespace tovin {

Result<StmtOutcome> Visitor::visit_unknown_at_rule(const AstUnknownAtRule& rule) {
  if (out_.enclosing_declaration) {
    return SassError::from_text("At-rules may not be used within nested declarations.", rule.span);
  }
  CssUnknownAtRule node;
  node.name = TOVIN_TRY(interpolation_to_text(rule.name, /*trim=*/false));
  if (rule.value) node.params = TOVIN_TRY(interpolation_to_text(*rule.value, /*trim=*/true));
  if (!rule.body) {
    out_.tree.add_stmt(std::move(node), out_.current_parent);
    return StmtOutcome();
  }
  node.has_body = true;

  NestedRun run(*this);
  run.flags(strip_vendor_prefix(node.name) == "keyframes" ? ContextFlags::KEYFRAMES_BODY : ContextFlags::AT_RULE_BODY,
            true);
  const CssTreeIdx idx = TOVIN_TRY(add_child(std::move(node)));
  run.parent(idx);
  run.flags(ContextFlags::GLOBAL_ASSIGNMENT, false);
  run.new_scope();
  TOVIN_TRY(run_at_rule_body(*rule.body));
  return StmtOutcome();
}

}  // namespace tovin
