// Calculation expressions: the operands are evaluated under the restricted grammar of
// calculations, then the calculation is simplified by its name (evaluate/calculation_simplify.h).
// Inside a @supports declaration the calculation is kept exactly as written.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ast/expr_records.h"
#include "error/sass_error.h"
#include "evaluate/calculation_simplify.h"
#include "evaluate/visitor_state.h"
#include "serializer/serialize_value.h"
#include "utils/chars.h"
#include "value/calculation.h"

namespace tovin {

namespace {

// var() keeps the parentheses written around it, since a custom property may hold an operator.
bool calc_eval_is_var_call(AstExpr expr) {
  const auto* call = expr.get_if<FunctionCallExpr>();
  if (!call) return false;
  const std::string_view name = call->name.as_str();
  constexpr std::string_view kVar = "var";
  if (name.size() != kVar.size()) return false;
  for (size_t i = 0; i < kVar.size(); ++i) {
    if (ascii_to_lower(static_cast<unsigned char>(name[i])) != static_cast<unsigned char>(kVar[i])) return false;
  }
  return true;
}

}  // namespace

Result<SassValue> Visitor::visit_calculation(const CalculationExpr& calculation) {
  const bool in_min_or_max = calculation.name == CalculationName::Min || calculation.name == CalculationName::Max;
  std::vector<CalculationArg> args;
  args.reserve(calculation.args.size());
  for (AstExpr arg : calculation.args) {
    args.push_back(TOVIN_TRY(visit_calculation_arg(arg, in_min_or_max, calculation.span)));
  }
  if (context_.has(ContextFlags::SUPPORTS_DECLARATION)) {
    return SassValue::calculation(SassCalculation(calculation.name, std::move(args)));
  }
  return simplify_calculation(calculation.name, std::move(args), options_, calculation.span);
}

Result<CalculationArg> Visitor::visit_calculation_arg(AstExpr expr, bool in_min_or_max, SourceSpan span) {
  // A chain of operators nests one level per operator, however long the input writes it.
  TOVIN_TRY(DepthGuard::check(span));
  switch (expr.kind()) {
    case AstExpr::Kind::Paren: {
      const AstExpr inner = expr.get<ParenExpr>().inner;
      CalculationArg arg = TOVIN_TRY(visit_calculation_arg(inner, in_min_or_max, span));
      if (!calc_eval_is_var_call(inner) || arg.kind() != CalculationArg::Kind::String) return arg;
      std::string text;
      text.reserve(arg.text().size() + 2);
      text += '(';
      text += arg.text();
      text += ')';
      return CalculationArg::string(std::move(text));
    }
    case AstExpr::Kind::String: {
      const StringLiteral& literal = expr.get<StringLiteral>();
      // Only unquoted interpolation reaches here from the parser; a quoted literal is a value.
      if (literal.value.quotes != QuoteKind::None) break;
      return CalculationArg::interpolation(TOVIN_TRY(perform_interpolation(literal.value.text)));
    }
    case AstExpr::Kind::BinaryOp: {
      const BinaryOpExpr& operation = expr.get<BinaryOpExpr>();
      CalculationArg lhs = TOVIN_TRY(visit_calculation_arg(operation.lhs, in_min_or_max, span));
      CalculationArg rhs = TOVIN_TRY(visit_calculation_arg(operation.rhs, in_min_or_max, span));
      if (context_.has(ContextFlags::SUPPORTS_DECLARATION)) {
        return CalculationArg::operation(std::move(lhs), operation.op, std::move(rhs));
      }
      return combine_calculation_args(std::move(lhs), operation.op, std::move(rhs), in_min_or_max, options_, span);
    }
    // The operands that are values: numbers, nested calculations, variables, function calls and
    // if(). The parser puts no other kind here; should one arrive, it is judged as a value too.
    case AstExpr::Kind::Number:
    case AstExpr::Kind::Calculation:
    case AstExpr::Kind::Variable:
    case AstExpr::Kind::FunctionCall:
    case AstExpr::Kind::If:
    case AstExpr::Kind::True:
    case AstExpr::Kind::False:
    case AstExpr::Kind::Color:
    case AstExpr::Kind::InterpolatedFunction:
    case AstExpr::Kind::List:
    case AstExpr::Kind::Map:
    case AstExpr::Kind::Null:
    case AstExpr::Kind::ParentSelector:
    case AstExpr::Kind::Supports:
    case AstExpr::Kind::UnaryOp:
      break;
  }
  SassValue value = TOVIN_TRY(visit_expr(expr));
  switch (value.kind()) {
    case SassValue::Kind::Dimension:
      return CalculationArg::number(value.as_number());
    case SassValue::Kind::Calculation:
      return CalculationArg::calculation(value.calculation_ptr());
    case SassValue::Kind::String:
      if (value.string_quote() == QuoteKind::None) return CalculationArg::string(value.string_text());
      break;
    case SassValue::Kind::True:
    case SassValue::Kind::False:
    case SassValue::Kind::Null:
    case SassValue::Kind::List:
    case SassValue::Kind::Color:
    case SassValue::Kind::Map:
    case SassValue::Kind::ArgList:
    case SassValue::Kind::FunctionRef:
      break;
  }
  std::string message = "Value ";
  message += TOVIN_TRY(inspect_value(value, span));
  message += " can't be used in a calculation.";
  return SassError::from_message(std::move(message), span);
}

}  // namespace tovin
