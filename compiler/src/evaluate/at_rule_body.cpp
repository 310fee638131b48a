// The bodies of at-rules written inside style rules: the at-rule is placed beside the rule, and
// the rule is repeated inside it so that declarations keep a selector.
#include <utility>

#include "css/css_records.h"
#include "ast/stmt_records.h"
#include "evaluate/nested_run.h"
#include "evaluate/visitor_state.h"

namespace tovin {

Status Visitor::run_body_in_enclosing_rule_copy(const AstBody& body) {
  const CssTreeIdx copy =
      TOVIN_TRY(add_with_later_sibling_check(CssStyleRule{*out_.enclosing_rule_selector}, out_.current_parent));
  NestedRun run(*this);
  run.parent(copy);
  run.flags(ContextFlags::GLOBAL_ASSIGNMENT, false);
  return run_body_discarding_values(body);
}

Status Visitor::run_at_rule_body(const AstBody& body) {
  // Inside keyframes the blocks are keyframe selectors, not rules of the enclosing selector.
  if (!context_.has(ContextFlags::STYLE_RULE_EXCLUDED | ContextFlags::KEYFRAMES_BODY) && out_.enclosing_rule_selector) {
    return run_body_in_enclosing_rule_copy(body);
  }
  return run_body_discarding_values(body);
}

Status Visitor::run_supports_body(const AstBody& body) {
  if (!context_.has(ContextFlags::STYLE_RULE_EXCLUDED) && out_.enclosing_rule_selector) {
    return run_body_in_enclosing_rule_copy(body);
  }
  return run_body_discarding_values(body);
}

}  // namespace tovin
