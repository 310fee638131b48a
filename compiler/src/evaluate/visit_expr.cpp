// Expression evaluation: the dispatch over the expression kinds, literals, variables, lists,
// maps, "&", string literals and if(). Operators apply evaluate/bin_op.h to the operands
// evaluated here.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "ast/expr_records.h"
#include "error/sass_error.h"
#include "evaluate/argument_verify.h"
#include "evaluate/bin_op.h"
#include "evaluate/nested_run.h"
#include "evaluate/variable_in_scope.h"
#include "evaluate/visitor_state.h"
#include "evaluate/without_slash.h"
#include "options/compile_options.h"
#include "utils/shortcuts.h"
#include "selector/list.h"
#include "serializer/serialize_value.h"
#include "value/color.h"
#include "value/sass_map.h"
#include "value/value_budget.h"

namespace tovin {

namespace {

// Only false and null count as false, so 0, an empty string and an empty list all choose the true
// side. The operators "and" and "or" and the if() function share this test.
bool visit_expr_is_truthy(const SassValue& value) {
  return value.kind() != SassValue::Kind::False && value.kind() != SassValue::Kind::Null;
}

// Interned as the process starts, before any request's names, which die with the request.
const std::array<CheckedParameter, 3> kTernaryParameters = {
    CheckedParameter{Identifier::from_text("condition")},
    CheckedParameter{Identifier::from_text("if-true")},
    CheckedParameter{Identifier::from_text("if-false")},
};

}  // namespace

// Gives the place an expression's own record knows, or nothing for kinds that carry none and for
// empty lists and maps. A caller must be ready for the missing span.
std::optional<SourceSpan> Visitor::own_span(AstExpr expr) {
  // Parentheses are looked through by a loop: they may be nested as deep as the input allows.
  while (const auto* paren = expr.get_if<ParenExpr>()) expr = paren->inner;
  switch (expr.kind()) {
    case AstExpr::Kind::BinaryOp:
      return expr.get<BinaryOpExpr>().span;
    case AstExpr::Kind::Calculation:
      return expr.get<CalculationExpr>().span;
    case AstExpr::Kind::FunctionCall:
      return expr.get<FunctionCallExpr>().span;
    case AstExpr::Kind::If:
      return expr.get<Ternary>().args.span;
    case AstExpr::Kind::InterpolatedFunction:
      return expr.get<InterpolatedFunction>().span;
    // A list is located by its ends, from the first element to the last, so brackets around it lie
    // outside the span. An empty list has no ends to merge and falls through to the empty result.
    case AstExpr::Kind::List: {
      const ListExpr& list = expr.get<ListExpr>();
      if (list.elems.empty()) break;
      return list.elems.front().span.merge(list.elems.back().span);
    }
    case AstExpr::Kind::Map: {
      const AstSassMap& map = expr.get<AstSassMap>();
      if (map.entries.empty()) break;
      // The span ends at the last key, not at its value: for (a: 1, b: 2) it runs from "a" to "b"
      // and leaves out the final 2.
      return map.entries.front().first.span.merge(map.entries.back().first.span);
    }
    case AstExpr::Kind::String:
      return expr.get<StringLiteral>().span;
    case AstExpr::Kind::UnaryOp:
      return expr.get<UnaryOpExpr>().span;
    case AstExpr::Kind::Variable:
      return expr.get<VariableExpr>().name.span;
    case AstExpr::Kind::True:
    case AstExpr::Kind::False:
    case AstExpr::Kind::Color:
    case AstExpr::Kind::Null:
    case AstExpr::Kind::Number:
    // The loop above has already stripped parentheses, so this case is listed only to keep the
    // switch complete. Without a default label, a compiler can warn when a new kind is not handled
    // here.
    case AstExpr::Kind::Paren:
    case AstExpr::Kind::ParentSelector:
    case AstExpr::Kind::Supports:
      break;
  }
  return std::nullopt;
}

// The entry point for evaluating a subexpression. The visitors below come back through here for
// their operands rather than calling visit_expr_kind directly, so each level of nesting passes the
// depth check. The span is wrapped in a lambda because it is wanted only when the check has
// something to report.
Result<SassValue> Visitor::visit_expr(AstExpr expr) {
  TOVIN_TRY(DepthGuard::check_lazy([&] { return span_of(expr); }));
  return visit_expr_kind(expr);
}

Result<SassValue> Visitor::visit_expr_kind(AstExpr expr) {
  switch (expr.kind()) {
    case AstExpr::Kind::BinaryOp:
      return visit_binary_op(expr.get<BinaryOpExpr>());
    case AstExpr::Kind::True:
      return SassValue::true_value();
    case AstExpr::Kind::False:
      return SassValue::false_value();
    case AstExpr::Kind::Calculation:
      return visit_calculation(expr.get<CalculationExpr>());
    case AstExpr::Kind::Color:
      return visit_color(expr.get<ColorLiteral>());
    case AstExpr::Kind::FunctionCall:
      return visit_function_call(expr.get<FunctionCallExpr>());
    case AstExpr::Kind::If:
      return visit_ternary(expr.get<Ternary>());
    case AstExpr::Kind::InterpolatedFunction:
      return visit_interpolated_function(expr.get<InterpolatedFunction>());
    case AstExpr::Kind::List:
      return visit_list(expr.get<ListExpr>());
    case AstExpr::Kind::Map:
      return visit_map_literal(expr.get<AstSassMap>());
    case AstExpr::Kind::Null:
      return SassValue::null();
    case AstExpr::Kind::Number:
      return visit_number(expr.get<NumberExpr>());
    case AstExpr::Kind::Paren:
      // Unlike own_span, which loops, this recurses through visit_expr, so each pair of
      // parentheses counts as a level for the depth check.
      return visit_expr(expr.get<ParenExpr>().inner);
    case AstExpr::Kind::ParentSelector:
      return visit_parent_selector();
    case AstExpr::Kind::String:
      return visit_string(expr.get<StringLiteral>());
    case AstExpr::Kind::Supports:
      return visit_supports_expr(expr.get<AstSupportsCondition>());
    case AstExpr::Kind::UnaryOp: {
      const UnaryOpExpr& op = expr.get<UnaryOpExpr>();
      return visit_unary_op(op.op, op.operand, op.span);
    }
    case AstExpr::Kind::Variable:
      return visit_variable(expr.get<VariableExpr>());
  }
  // Reached only when the kind matches no case above. Returning an error keeps control from
  // running off the end of a function that must return a value.
  return unknown_expression_kind();
}

Result<SassValue> Visitor::unknown_expression_kind() {
  return SassError::from_text("internal error: unknown expression kind.", current_span());
}

Result<SassValue> Visitor::visit_binary_op(const BinaryOpExpr& op) {
  // The operands are handed on unevaluated, because "and" and "or" may have to leave the right one
  // alone.
  return evaluate_binary_op(op.lhs, op.op, op.rhs, op.allows_slash, op.span);
}

Result<SassValue> Visitor::visit_number(const NumberExpr& number) {
  return SassValue::number(number.n.value, number.unit.to_unit());
}

Result<SassValue> Visitor::visit_color(const ColorLiteral& color) { return SassValue::color(color.to_color()); }

Result<SassValue> Visitor::visit_supports_expr(const AstSupportsCondition& condition) {
  return SassValue::unquoted(TOVIN_TRY(visit_supports_condition(condition)));
}

Result<SassValue> Visitor::visit_variable(const VariableExpr& variable) {
  // The hand-over shortcut's last step (see variable_hand_over.h): only ever started while
  // shortcuts_on().
  if (run_.hand_over.variable == &variable) {
    // The hand-over is matched by the address of this expression, not by the variable's name, so
    // in $x: f($x, $x) only the one occurrence that was marked can take the value. It is cleared
    // before the attempt, so it is used at most once; when nothing can be taken, the ordinary read
    // below gives the value.
    const VariableHandOver hand_over = std::exchange(run_.hand_over, VariableHandOver());
    if (std::optional<SassValue> taken = run_.environment->take_var_to_replace(
            variable.name.node, hand_over.is_global, hand_over.global_assignment)) {
      return std::move(*taken);
    }
  }
  return run_.environment->get_var(variable.namespace_, variable.name.node, variable.name.span);
}

Result<SassValue> Visitor::evaluate_binary_op(AstExpr lhs, BinaryOp op, AstExpr rhs, bool allows_slash,
                                              SourceSpan span) {
  // The operands stay in the results they come in: no move through a temporary each.
  Result<SassValue> left = visit_expr(lhs);
  if (!left.ok()) return left;
  // Both operators give back one of the operands, not a boolean: "null or 5" gives 5, and "0 and
  // b" gives b, since 0 is truthy. The right side is evaluated only when it is the answer, so in
  // "false and f()" the call never runs and its errors never appear.
  if (op == BinaryOp::And) return visit_expr_is_truthy(left.value()) ? visit_expr(rhs) : std::move(left);
  if (op == BinaryOp::Or) return visit_expr_is_truthy(left.value()) ? std::move(left) : visit_expr(rhs);
  // From here both sides are needed. The left one has already succeeded, so when both would fail
  // it is the left one's error that is reported.
  Result<SassValue> right = visit_expr(rhs);
  if (!right.ok()) return right;
  return apply_binary_op(left.value(), op, right.value(), allows_slash, options_.output_style, span);
}

Result<SassValue> Visitor::visit_unary_op(UnaryOp op, AstExpr operand, SourceSpan span) {
  SassValue value = TOVIN_TRY(visit_expr(operand));
  return apply_unary_op(op, value, options_.output_style, span);
}

Result<SassValue> Visitor::visit_list(const ListExpr& list) {
  std::vector<SassValue> elems;
  elems.reserve(list.elems.size());
  for (const Located<AstExpr>& elem : list.elems) {
    // The pointer leads into the scope that holds the variable, so the value is copied before the
    // next element is evaluated, as that may run code that changes the scope.
    if (const SassValue* variable = variable_in_scope(elem.node)) {
      elems.push_back(*variable);
    } else {
      elems.push_back(TOVIN_TRY(visit_expr(elem.node)));
    }
  }
  return SassValue::list(std::move(elems), list.separator, list.brackets);
}

Result<SassValue> Visitor::visit_map_literal(const AstSassMap& literal) {
  // Filled in its record, which has room for every entry from the start.
  Rc<SassMap> map = Rc<SassMap>::make();
  map->reserve(literal.entries.size());
  // Each key is evaluated just before its value, pair by pair in source order. Keys are compared
  // only once evaluated, so two that are written differently can still clash. In (a: 1, a: 2) the
  // second pair is refused and the error points at the second "a"; had its value failed to
  // evaluate, that error would have come first.
  for (const auto& [key_expr, value_expr] : literal.entries) {
    SassValue key = TOVIN_TRY(visit_expr(key_expr.node));
    SassValue value = TOVIN_TRY(visit_expr(value_expr));
    if (!map->try_append(std::move(key), key_expr.span, std::move(value))) {
      return SassError::from_text("Duplicate key.", key_expr.span);
    }
  }
  return SassValue::map(std::move(map));
}

Result<SassValue> Visitor::visit_parent_selector() {
  // Also inside @at-root: the enclosing rule still answers.
  if (!out_.enclosing_rule_selector) return SassValue::null();
  return out_.enclosing_rule_selector->selector_list().to_sass_list();
}

// Shortcut beside the loop over the parts: while shortcuts_on(), a literal of one plain text
// (most are) is that text, with no context to set since nothing is evaluated; any other
// literal, or any with the switch off, is built part by part. Compared with the loop by
// compiler/tests/evaluate/evaluator_shortcuts_test.cpp and compiler/tests/differential/.
Result<SassValue> Visitor::visit_string(const StringLiteral& literal) {
  const InterpolationParts& parts = literal.value.text.contents;
  // A single part may also be an interpolation, as in "#{$x}"; as_string() then gives nothing and
  // the loop below handles it.
  if (shortcuts_on() && parts.size() == 1) {
    if (auto plain = parts.front().as_string()) return SassValue::string(std::string(*plain), literal.value.quotes);
  }
  // Interpolated expressions must not be evaluated as if they stood directly in a supports
  // declaration, so the flag is off for the whole loop. The guard lasts until the function
  // returns, on the error paths too.
  NestedRun not_in_supports(*this);
  not_in_supports.flags(ContextFlags::SUPPORTS_DECLARATION, false);
  std::string text;
  for (const InterpolationPart& part : parts) {
    if (auto plain = part.as_string()) {
      text += *plain;
      continue;
    }
    const Located<AstExpr>& inner = *part.as_expr();
    SassValue value = TOVIN_TRY(visit_expr(inner.node));
    if (value.is_string()) {
      // Only the text: a quoted string inside a quoted literal loses its own quotes.
      TOVIN_TRY(check_text_size(text.size() + value.string_text().size(), literal.span));
      text += value.string_text();
    } else {
      const std::string css = TOVIN_TRY(serialize(value, QuoteKind::None, inner.span));
      TOVIN_TRY(check_text_size(text.size() + css.size(), literal.span));
      text += css;
    }
  }
  return SassValue::string(std::move(text), literal.value.quotes);
}

// Works on unevaluated expressions: it first sorts out which argument fills which parameter, then
// evaluates the condition and just one branch. So if(true, 1, f()) never calls f, and recursion
// guarded by if() can end.
Result<SassValue> Visitor::visit_ternary(const Ternary& ternary) {
  const ArgumentInvocation& args = ternary.args;
  // This must come before the slots are filled: a missing argument would leave a default AstExpr
  // in "chosen", which is then visited as if it were real.
  TOVIN_TRY(verify_arguments(kTernaryParameters, /*has_rest=*/false, args.positional.size(),
                             std::span(args.named.data(), args.named.size()), args.span));
  // Verified: each parameter is given by position or by name.
  std::array<AstExpr, 3> chosen;
  // Positions fill the slots from the front and names fill the rest in whatever order they were
  // written. For if(true, $if-false: 2, $if-true: 1), slot 0 is taken by position, slot 1 finds 1
  // and slot 2 finds 2, so the result is 1.
  for (size_t i = 0; i < kTernaryParameters.size(); ++i) {
    if (i < args.positional.size()) {
      chosen[i] = args.positional[i];
      continue;
    }
    for (const auto& [name, value] : args.named) {
      if (name == kTernaryParameters[i].name) chosen[i] = value;
    }
  }
  SassValue condition = TOVIN_TRY(visit_expr(chosen[0]));
  SassValue branch = TOVIN_TRY(visit_expr(visit_expr_is_truthy(condition) ? chosen[1] : chosen[2]));
  return without_slash(std::move(branch));
}

Result<std::string> Visitor::serialize(const SassValue& value, QuoteKind quote, SourceSpan span) {
  // Only QuoteKind::None changes anything here: the value is unquoted first. Any other kind writes
  // the value with the quotes it already has.
  if (quote == QuoteKind::None) return serialize_value(value.unquote(), span, options_.output_style);
  return serialize_value(value, span, options_.output_style);
}

// The span serves only the writing step, for values that have no CSS form; errors from evaluation
// carry their own place.
Result<std::string> Visitor::evaluate_to_css(AstExpr expr, QuoteKind quote, SourceSpan span) {
  SassValue value = TOVIN_TRY(visit_expr(expr));
  return serialize(value, quote, span);
}

}  // namespace tovin
