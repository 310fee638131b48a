// Debug texts of expressions and of the records they share with statements.
#include <vector>

#include "ast/debug_fields.h"
#include "ast/expr_records.h"

namespace tovin {
namespace {

// The part of a BinaryOpExpr's text after its left operand.
void write_binary_op_tail(std::string& out, const BinaryOpExpr& b) {
  // Expects out to end with the left operand's text, straight after "lhs: ". The separators and
  // the closing brace are spelled by hand and must match what debug::Record would write, as this
  // half of the record is written apart from its start.
  out += ", op: ";
  out += binary_op_name(b.op);
  out += ", rhs: ";
  b.rhs.write_debug(out);
  out += ", allows_slash: ";
  debug::write(out, b.allows_slash);
  out += ", span: ";
  b.span.write_debug(out);
  out += " }";
}

// The part of an Operation's text after its left condition.
void write_operation_tail(std::string& out, const SupportsOperation& o) {
  // The counterpart for supports conditions: the caller has already written "Operation { left: "
  // and the left side, and this closes the brace it opened.
  out += ", operator: ";
  debug::write(out, o.operator_);
  out += ", right: ";
  debug::write(out, o.right);
  out += " }";
}

}  // namespace

void AstExpr::write_debug(std::string& out) const {
  // There is no default case, so a handle whose kind is outside the enumerators, such as the
  // absent value of an OptionalExpr, appends nothing.
  switch (kind()) {
    case Kind::BinaryOp:
      // This adds the outer "BinaryOp(" and ")" for the top of a chain only.
      // BinaryOpExpr::write_debug writes the same wrapper itself for the links below, so the two
      // spellings must stay alike.
      debug::Tuple(out, "BinaryOp").field(get<BinaryOpExpr>()).finish();
      break;
    case Kind::True:
      out += "True";
      break;
    case Kind::False:
      out += "False";
      break;
    case Kind::Calculation: {
      const auto& c = get<CalculationExpr>();
      debug::Record(out, "Calculation").raw("name", calculation_name_debug(c.name)).field("args", c.args).finish();
      break;
    }
    case Kind::Color:
      debug::Tuple(out, "Color").field(get<ColorLiteral>()).finish();
      break;
    case Kind::FunctionCall:
      debug::Tuple(out, "FunctionCall").field(get<FunctionCallExpr>()).finish();
      break;
    case Kind::If:
      debug::Tuple(out, "If").field(get<Ternary>()).finish();
      break;
    case Kind::InterpolatedFunction:
      debug::Tuple(out, "InterpolatedFunction").field(get<InterpolatedFunction>()).finish();
      break;
    case Kind::List:
      debug::Tuple(out, "List").field(get<ListExpr>()).finish();
      break;
    case Kind::Map:
      debug::Tuple(out, "Map").field(get<AstSassMap>()).finish();
      break;
    case Kind::Null:
      out += "Null";
      break;
    case Kind::Number: {
      const auto& n = get<NumberExpr>();
      // The value and unit are written directly as fields, with no inner NumberExpr record in the
      // text.
      debug::Record(out, "Number").field("n", n.n).field("unit", n.unit).finish();
      break;
    }
    case Kind::Paren:
      debug::Tuple(out, "Paren").field(get<ParenExpr>().inner).finish();
      break;
    case Kind::ParentSelector:
      out += "ParentSelector";
      break;
    case Kind::String: {
      const auto& s = get<StringLiteral>();
      debug::Tuple(out, "String").field(s.value).field(s.span).finish();
      break;
    }
    case Kind::Supports:
      debug::Tuple(out, "Supports").field(get<AstSupportsCondition>()).finish();
      break;
    case Kind::UnaryOp: {
      const auto& u = get<UnaryOpExpr>();
      debug::Tuple(out, "UnaryOp").raw(unary_op_name(u.op)).field(u.operand).field(u.span).finish();
      break;
    }
    case Kind::Variable: {
      const auto& v = get<VariableExpr>();
      debug::Record(out, "Variable").field("name", v.name).field("namespace", v.namespace_).finish();
      break;
    }
  }
}

void BinaryOpExpr::write_debug(std::string& out) const {
  // The parser builds left-leaning chains of any length without nesting, so their left
  // operands are walked in a loop, not by recursion.
  std::vector<const BinaryOpExpr*> chain{this};
  // The opening texts are written on the way down and the tails on the way back. For a + b + c,
  // chain holds the whole sum and then a + b; the text so far is "BinaryOpExpr { lhs:
  // BinaryOp(BinaryOpExpr { lhs: ", followed by a, then the tail with b, then the tail with c.
  out += "BinaryOpExpr { lhs: ";
  while (const BinaryOpExpr* left = chain.back()->lhs.get_if<BinaryOpExpr>()) {
    chain.push_back(left);
    out += "BinaryOp(BinaryOpExpr { lhs: ";
  }
  // The chain's last left operand is not a binary operation, so this call doesn't re-enter the
  // chain. Right operands still recurse, through write_binary_op_tail.
  chain.back()->lhs.write_debug(out);
  // The test reads i before the decrement, so the body sees size - 1 down to 0 and the unsigned
  // index never wraps inside it. Innermost comes first because its tail follows directly on the
  // leftmost operand.
  for (size_t i = chain.size(); i-- > 0;) {
    write_binary_op_tail(out, *chain[i]);
    // Closes the "BinaryOp(" opened for each link below the top. Entry 0 has none from this
    // method; its parenthesis, if there is one, belongs to the caller.
    if (i > 0) out += ')';
  }
}

void FunctionCallExpr::write_debug(std::string& out) const {
  debug::Record r(out, "FunctionCallExpr");
  r.field("namespace", namespace_).field("name", name);
  // The pointer may be null for a call without arguments, and the text then shows an empty
  // invocation in place of a gap after the field name.
  if (arguments) {
    r.field("arguments", *arguments);
  } else {
    r.field("arguments", ArgumentInvocation());
  }
  r.field("span", span).finish();
}

void Ternary::write_debug(std::string& out) const { debug::Tuple(out, "Ternary").field(args).finish(); }

void InterpolatedFunction::write_debug(std::string& out) const {
  debug::Record(out, "InterpolatedFunction")
      .field("name", name)
      .field("arguments", arguments)
      .field("span", span)
      .finish();
}

void ListExpr::write_debug(std::string& out) const {
  debug::Record(out, "ListExpr")
      .field("elems", elems)
      .raw("separator", list_separator_name(separator))
      .raw("brackets", brackets_name(brackets))
      .finish();
}

void AstSassMap::write_debug(std::string& out) const { debug::Tuple(out, "AstSassMap").field(entries).finish(); }

void StringExpr::write_debug(std::string& out) const {
  debug::Tuple(out, "StringExpr").field(text).raw(quote_kind_name(quotes)).finish();
}

void InterpolationPart::write_debug(std::string& out) const {
  // A part is either text or an expression, so once as_string() comes back empty, as_expr() is
  // dereferenced without a test. Text is written quoted, as String("..."), which keeps it apart
  // from an Expr(...) part.
  if (std::optional<std::string_view> text = as_string()) {
    debug::Tuple(out, "String").field(*text).finish();
  } else {
    debug::Tuple(out, "Expr").field(*as_expr()).finish();
  }
}

void Interpolation::write_debug(std::string& out) const {
  // custom hands over the output so that write_list can be called on contents directly; it needs
  // only a range whose elements write() accepts.
  debug::Record(out, "Interpolation").custom("contents", [this](std::string& o) { debug::write_list(o, contents); }).finish();
}

void ArgumentInvocation::write_debug(std::string& out) const {
  debug::Record(out, "ArgumentInvocation")
      .field("positional", positional)
      .custom("named", [this](std::string& o) { debug::write_map(o, named); })
      .field("rest", rest)
      .field("keyword_rest", keyword_rest)
      .field("span", span)
      .finish();
}

void Argument::write_debug(std::string& out) const {
  debug::Record(out, "Argument").field("name", name).field("default", default_).finish();
}

void ArgumentDeclaration::write_debug(std::string& out) const {
  debug::Record(out, "ArgumentDeclaration").field("args", args).field("rest", rest).finish();
}

void AstSupportsCondition::write_debug(std::string& out) const {
  // Each case reads only the member that belongs to the current kind. The nested conditions come
  // back here through debug::write, so negations recurse once per level.
  switch (kind()) {
    case Kind::Anything:
      debug::Record(out, "Anything").field("contents", anything_.contents).finish();
      break;
    case Kind::Declaration:
      debug::Record(out, "Declaration").field("name", declaration_.name).field("value", declaration_.value).finish();
      break;
    case Kind::Function:
      debug::Record(out, "Function").field("name", function_.name).field("args", function_.args).finish();
      break;
    case Kind::Interpolation:
      debug::Tuple(out, "Interpolation").field(interpolation_.expr).finish();
      break;
    case Kind::Negation:
      debug::Tuple(out, "Negation").field(negation_.condition).finish();
      break;
    case Kind::Operation: {
      // `a and b and c ...` is a left-leaning chain of any length: walked in a loop.
      std::vector<const SupportsOperation*> chain{&operation_};
      // Same scheme as for binary operations: a and b and c gives "Operation { left: Operation {
      // left: " and then a, the tail with b and the tail with c.
      out += "Operation { left: ";
      // The pointer is tested before its kind is read, and the walk stops at the first left side
      // that is not an Operation.
      while (chain.back()->left && chain.back()->left->kind() == Kind::Operation) {
        chain.push_back(&chain.back()->left->operation_);
        out += "Operation { left: ";
      }
      debug::write(out, chain.back()->left);
      // Tails are written innermost first. No parenthesis is needed between them, because an
      // Operation is written as a bare record with no tuple around it.
      for (size_t i = chain.size(); i-- > 0;) write_operation_tail(out, *chain[i]);
      break;
    }
  }
}

}  // namespace tovin
