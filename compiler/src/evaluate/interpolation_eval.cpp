// Evaluations that give text rather than values: interpolation and @supports conditions.
#include <string>
#include <string_view>
#include <utility>

#include "ast/expr_records.h"
#include "ast/interpolation.h"
#include "ast/supports_condition.h"
#include "evaluate/nested_run.h"
#include "evaluate/variable_in_scope.h"
#include "evaluate/visitor_state.h"
#include "utils/shortcuts.h"
#include "value/value_budget.h"

namespace tovin {

// Starts from an empty buffer, so the size checks in append_interpolation count this text alone;
// callers that already hold a prefix such as "(" append to it directly instead.
Result<std::string> Visitor::perform_interpolation(const Interpolation& interpolation) {
  std::string text;
  TOVIN_TRY(append_interpolation(interpolation, text));
  return text;
}

// Shortcut beside Visitor::serialize of each value: while shortcuts_on(), a string without line
// feeds, quoted or not, is appended as its text, which is what serializing it unquoted writes
// (the usual case: a map key, a name); any other value, or any value with the switch off, is
// serialized. Compared with the serializer by
// compiler/tests/evaluate/evaluator_shortcuts_test.cpp and compiler/tests/differential/.
Status Visitor::append_interpolation(const Interpolation& interpolation, std::string& out) {
  for (const InterpolationPart& part : interpolation.contents) {
    if (auto plain = part.as_string()) {
      out += *plain;
      continue;
    }
    // A part that is not plain text holds an expression, so the pointer is dereferenced without a
    // test.
    const Located<AstExpr>& inner = *part.as_expr();
    // When this finds a variable, its value is read in place; any other expression is evaluated
    // into `evaluated`, which is declared out here so that the reference below outlives the `if`.
    const SassValue* variable = variable_in_scope(inner.node);
    SassValue evaluated;
    if (!variable) evaluated = TOVIN_TRY(visit_expr(inner.node));
    const SassValue& value = variable ? *variable : evaluated;
    // Appended from where the value is.
    if (shortcuts_on() && value.is_string() && value.string_text().find('\n') == std::string::npos) {
      // The size is checked before the append, so a value that would pass the limit gives an error
      // at its own span without growing the buffer first.
      TOVIN_TRY(check_text_size(out.size() + value.string_text().size(), inner.span));
      out += value.string_text();
      continue;
    }
    const std::string text = TOVIN_TRY(serialize(value, QuoteKind::None, inner.span));
    TOVIN_TRY(check_text_size(out.size() + text.size(), inner.span));
    out += text;
  }
  return ok_status();
}

// Writes the condition back as CSS text, recursing through parenthesize_supports_condition for the
// operands of `not` and of an operation. Declaration and Anything write their own parentheses, so
// only those operand positions ever need to add a pair.
Result<std::string> Visitor::visit_supports_condition(const AstSupportsCondition& condition) {
  // Nested conditions recurse once per level, so the depth is checked on entry, before any operand
  // is visited.
  TOVIN_TRY(DepthGuard::check_lazy([&] { return current_span(); }));
  switch (condition.kind()) {
    case AstSupportsCondition::Kind::Anything: {
      std::string text = "(";
      TOVIN_TRY(append_interpolation(condition.get_if<SupportsAnything>()->contents, text));
      text += ')';
      return text;
    }
    case AstSupportsCondition::Kind::Declaration: {
      const SupportsDeclaration& declaration = *condition.get_if<SupportsDeclaration>();
      // Set before either side is evaluated, so the flag covers the name as well as the value.
      NestedRun in_declaration(*this);
      in_declaration.flags(ContextFlags::SUPPORTS_DECLARATION, true);
      // Only an unquoted literal name whose text starts with "--" counts as a custom property. It
      // gets no space after the colon: `--a` with `b` gives `(--a:b)`, while `display` with `grid`
      // gives `(display: grid)`.
      const auto* name_literal = declaration.name.get_if<StringLiteral>();
      const bool is_custom_property = name_literal && name_literal->value.quotes == QuoteKind::None &&
                                      name_literal->value.text.initial_plain_text().starts_with("--");
      std::string text = "(";
      text += TOVIN_TRY(evaluate_to_css(declaration.name, QuoteKind::Quoted, start_span_));
      text += ':';
      if (!is_custom_property) text += ' ';
      text += TOVIN_TRY(evaluate_to_css(declaration.value, QuoteKind::Quoted, start_span_));
      text += ')';
      return text;
    }
    case AstSupportsCondition::Kind::Function: {
      const SupportsFunction& function = *condition.get_if<SupportsFunction>();
      std::string text;
      TOVIN_TRY(append_interpolation(function.name, text));
      text += '(';
      TOVIN_TRY(append_interpolation(function.args, text));
      text += ')';
      return text;
    }
    case AstSupportsCondition::Kind::Interpolation:
      // No parentheses are added here: the expression's text, without quotes, is the whole
      // condition.
      return evaluate_to_css(condition.get_if<SupportsInterpolation>()->expr, QuoteKind::None, start_span_);
    case AstSupportsCondition::Kind::Negation: {
      std::string text = "not ";
      // With no enclosing operator any operation is wrapped, so `not` applies to all of it: `not
      // ((a: b) or (c: d))`, never `not (a: b) or (c: d)`.
      text += TOVIN_TRY(parenthesize_supports_condition(*condition.get_if<SupportsNegation>()->condition, nullptr));
      return text;
    }
    case AstSupportsCondition::Kind::Operation: {
      const SupportsOperation& operation = *condition.get_if<SupportsOperation>();
      const std::string_view op = operation.operator_.value_or(std::string_view());
      // Both operands are given this operator, which lets a chain of the same one stay flat.
      std::string text = TOVIN_TRY(parenthesize_supports_condition(*operation.left, &op));
      text += ' ';
      text += op;
      text += ' ';
      text += TOVIN_TRY(parenthesize_supports_condition(*operation.right, &op));
      return text;
    }
  }
  return std::string();
}

// Adds parentheses where the operand would otherwise read differently or mix operators. A negation
// is wrapped wherever it is an operand; an operation is left bare only directly inside one with
// the same operator. So `(a: b) and (c: d)` stays as it is under `and`, but becomes `((a: b) and
// (c: d))` under `or`. Other kinds are returned as written.
Result<std::string> Visitor::parenthesize_supports_condition(const AstSupportsCondition& condition,
                                                             const std::string_view* enclosing_operator) {
  bool wrap = condition.kind() == AstSupportsCondition::Kind::Negation;
  if (const auto* operation = condition.get_if<SupportsOperation>()) {
    wrap = !operation->operator_ || !enclosing_operator || *operation->operator_ != *enclosing_operator;
  }
  std::string inner = TOVIN_TRY(visit_supports_condition(condition));
  if (!wrap) return inner;
  std::string text = "(";
  text += inner;
  text += ')';
  return text;
}

}  // namespace tovin
