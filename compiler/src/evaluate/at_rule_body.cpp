// The bodies of at-rules written inside style rules: the at-rule is placed beside the rule, and
// the rule is repeated inside it so that declarations keep a selector.
#include <utility>

#include "css/css_records.h"
#include "ast/stmt_records.h"
#include "evaluate/visitor.h"

namespace tovin {

Status Visitor::run_body_in_enclosing_rule_copy(const AstBody& body) {
  const CssTreeIdx copy = TOVIN_TRY(add_with_later_sibling_check(CssStyleRule{*enclosing_rule_selector}, current_parent));
  const CssTreeIdx outer_parent = std::exchange(current_parent, copy);
  {
    ContextFlagsScope not_global(context, ContextFlags::GLOBAL_ASSIGNMENT, false);
    TOVIN_TRY(run_body_discarding_values(body));
  }
  current_parent = outer_parent;
  return ok_status();
}

Status Visitor::run_at_rule_body(const AstBody& body) {
  // Inside keyframes the blocks are keyframe selectors, not rules of the enclosing selector.
  if (!context.has(ContextFlags::STYLE_RULE_EXCLUDED | ContextFlags::KEYFRAMES_BODY) && enclosing_rule_selector) {
    return run_body_in_enclosing_rule_copy(body);
  }
  return run_body_discarding_values(body);
}

Status Visitor::run_supports_body(const AstBody& body) {
  if (!context.has(ContextFlags::STYLE_RULE_EXCLUDED) && enclosing_rule_selector) {
    return run_body_in_enclosing_rule_copy(body);
  }
  return run_body_discarding_values(body);
}

}  // namespace tovin
