/*
 * Decides whether an assignment's value is a call that takes the assigned variable as its first
 * positional argument while no other argument can observe that variable. The check on the call's
 * shape comes first; then the other arguments, positional, named and rest, each go through a
 * recursive walk of their expression tree. The walk answers false for whatever it can't rule out,
 * which only forgoes the shortcut. AstVariableDecl asks once, in its constructor, and keeps the
 * answer in updates_itself.
 */
#include "ast/self_update_call.h"

#include <cstddef>

#include "ast/arguments.h"
#include "ast/expr.h"
#include "ast/expr_records.h"
#include "ast/interpolation.h"

namespace tovin {
namespace {

// Deeper arguments are not worth the walk: the hand-over is for short update loops.
constexpr int kHandOverArgumentDepth = 16;

// Evaluating `expr` reads no variable named `name` and calls nothing.
bool hand_over_leaves_variable_alone(AstExpr expr, Identifier name, int depth) {
  // Each argument starts at depth 0, so level 16 is still examined and an expression nested at
  // level 17 makes the whole answer false.
  if (depth > kHandOverArgumentDepth) return false;
  auto alone = [&](AstExpr inner) { return hand_over_leaves_variable_alone(inner, name, depth + 1); };
  switch (expr.kind()) {
    case AstExpr::Kind::True:
    case AstExpr::Kind::False:
    case AstExpr::Kind::Null:
    case AstExpr::Kind::Number:
    case AstExpr::Kind::Color:
    case AstExpr::Kind::ParentSelector:
      return true;
    case AstExpr::Kind::Variable:
      // Only the identifier is compared, so a namespaced variable of the same name counts as a
      // read too.
      return expr.get<VariableExpr>().name.node != name;
    case AstExpr::Kind::Paren:
      return alone(expr.get<ParenExpr>().inner);
    case AstExpr::Kind::UnaryOp:
      return alone(expr.get<UnaryOpExpr>().operand);
    case AstExpr::Kind::BinaryOp: {
      const BinaryOpExpr& op = expr.get<BinaryOpExpr>();
      return alone(op.lhs) && alone(op.rhs);
    }
    case AstExpr::Kind::List:
      for (const Located<AstExpr>& elem : expr.get<ListExpr>().elems) {
        if (!alone(elem.node)) return false;
      }
      return true;
    case AstExpr::Kind::Map:
      for (const auto& [key, value] : expr.get<AstSassMap>().entries) {
        if (!alone(key.node) || !alone(value)) return false;
      }
      return true;
    case AstExpr::Kind::String:
      for (const InterpolationPart& part : expr.get<StringLiteral>().value.text.contents) {
        // Literal text has no expression and passes; only interpolated parts are walked.
        if (const Located<AstExpr>* inner = part.as_expr(); inner && !alone(inner->node)) return false;
      }
      return true;
    case AstExpr::Kind::Calculation:
      // calc(), min(), max() and clamp() run no code of their own: only their arguments might.
      for (const AstExpr& arg : expr.get<CalculationExpr>().args) {
        if (!alone(arg)) return false;
      }
      return true;
    // Calls, and what may hold them, run code that could read the variable.
    case AstExpr::Kind::FunctionCall:
    case AstExpr::Kind::If:
    case AstExpr::Kind::InterpolatedFunction:
    case AstExpr::Kind::Supports:
      return false;
  }
  return false;
}

}  // namespace

bool is_self_update_call(Identifier name, AstExpr value) {
  const FunctionCallExpr* call = value.get_if<FunctionCallExpr>();
  // The order matters: front() below needs a non-empty list.
  if (!call || !call->arguments || call->arguments->positional.empty()) return false;
  const ArgumentInvocation& args = *call->arguments;
  const VariableExpr* first = args.positional.front().get_if<VariableExpr>();
  // A namespaced first argument is a module's variable, not the one being assigned.
  if (!first || first->namespace_ || first->name.node != name) return false;
  // Starts at 1 because argument 0 is the read being handed over; `$x: f($x, $x)` is refused here.
  for (size_t i = 1; i < args.positional.size(); ++i) {
    if (!hand_over_leaves_variable_alone(args.positional[i], name, 0)) return false;
  }
  for (const auto& [arg_name, arg] : args.named) {
    if (!hand_over_leaves_variable_alone(arg, name, 0)) return false;
  }
  if (args.rest && !hand_over_leaves_variable_alone(*args.rest, name, 0)) return false;
  if (args.keyword_rest && !hand_over_leaves_variable_alone(*args.keyword_rest, name, 0)) return false;
  return true;
}

}  // namespace tovin
