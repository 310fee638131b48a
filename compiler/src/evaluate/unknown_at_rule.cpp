// At-rules the compiler does not know (@font-face, @page, @keyframes and the like): written as
// they are, their bodies run in place.
#include <optional>
#include <string>
#include <utility>

#include "css/css_records.h"
#include "ast/interpolation.h"
#include "ast/stmt_records.h"
#include "error/sass_error.h"
#include "evaluate/visitor.h"
#include "parse/names.h"

namespace tovin {

Result<StmtOutcome> Visitor::visit_unknown_at_rule(const AstUnknownAtRule& rule) {
  if (enclosing_declaration) {
    return SassError::from_text("At-rules may not be used within nested declarations.", rule.span);
  }
  CssUnknownAtRule node;
  node.name = TOVIN_TRY(interpolation_to_text(rule.name, /*trim=*/false));
  if (rule.value) node.params = TOVIN_TRY(interpolation_to_text(*rule.value, /*trim=*/true));
  if (!rule.body) {
    tree.add_stmt(std::move(node), current_parent);
    return StmtOutcome();
  }
  node.has_body = true;

  const ContextFlags saved = context;
  context.set(strip_vendor_prefix(node.name) == "keyframes" ? ContextFlags::KEYFRAMES_BODY
                                                            : ContextFlags::AT_RULE_BODY);
  const CssTreeIdx idx = TOVIN_TRY(add_child(std::move(node)));
  const CssTreeIdx outer_parent = std::exchange(current_parent, idx);
  {
    ContextFlagsScope not_global(context, ContextFlags::GLOBAL_ASSIGNMENT, false);
    environment->scopes().enter_new_scope();
    TOVIN_TRY(run_at_rule_body(*rule.body));
    environment->scopes().exit_scope();
  }
  current_parent = outer_parent;
  context.restore_bits(saved, ContextFlags::KEYFRAMES_BODY | ContextFlags::AT_RULE_BODY);
  return StmtOutcome();
}

}  // namespace tovin
