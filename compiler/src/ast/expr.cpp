/*
 * Constructs, assigns, releases and prints expression handles. A record constructor moves its
 * record into a shared allocation, which the handle then holds as a pointer to const. Assignment
 * moves the old payload into a local first, so a replaced payload leaves through the destructor,
 * where shared ones are passed to release_node. Printing recurses: the handle picks a form by
 * kind, and the records write their nested handles through the debug helpers.
 */
#include "ast/expr.h"

#include "ast/debug_fields.h"
#include "ast/expr_records.h"
#include "ast/node_release.h"

namespace tovin {
namespace {

// Expects an rvalue, so that R deduces to the plain record type; for an lvalue R would be a
// reference and make_shared<R> would not compile. Naming the alternative with in_place_type avoids
// any choice by conversion, and the const element type keeps holders of the same record from
// changing it under each other.
template <class R>
AstExpr::Data shared_data(R&& record) {
  return AstExpr::Data(std::in_place_type<std::shared_ptr<const R>>, std::make_shared<R>(std::move(record)));
}

// Lets the destructor tell at compile time which payloads are shared records and which are held in
// the handle directly.
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

}  // namespace

AstExpr::AstExpr(BinaryOpExpr record) : data(shared_data(std::move(record))) {}
AstExpr::AstExpr(CalculationExpr record) : data(shared_data(std::move(record))) {}
AstExpr::AstExpr(FunctionCallExpr record) : data(shared_data(std::move(record))) {}
AstExpr::AstExpr(Ternary record) : data(shared_data(std::move(record))) {}
AstExpr::AstExpr(InterpolatedFunction record) : data(shared_data(std::move(record))) {}
AstExpr::AstExpr(ListExpr record) : data(shared_data(std::move(record))) {}
AstExpr::AstExpr(AstSassMap record) : data(shared_data(std::move(record))) {}
AstExpr::AstExpr(ParenExpr record) : data(shared_data(std::move(record))) {}
AstExpr::AstExpr(StringLiteral record) : data(shared_data(std::move(record))) {}
AstExpr::AstExpr(AstSupportsCondition record) : data(shared_data(std::move(record))) {}
AstExpr::AstExpr(UnaryOpExpr record) : data(shared_data(std::move(record))) {}
AstExpr::AstExpr(VariableExpr record) : data(shared_data(std::move(record))) {}

AstExpr& AstExpr::operator=(const AstExpr& other) {
  // The copy is complete before this handle changes, so an exception while copying leaves the old
  // value in place. The move assignment then does the replacing.
  if (this != &other) *this = AstExpr(other);
  return *this;
}

AstExpr& AstExpr::operator=(AstExpr&& other) noexcept {
  if (this != &other) {
    // Assigning to data directly would let the variant drop the old pointer itself. Moving it into
    // a local sends it through ~AstExpr, and so to release_node, once data has its new value.
    AstExpr old(std::move(*this));
    data = std::move(other.data);
  }
  return *this;
}

AstExpr::~AstExpr() {
  // std::visit throws on a valueless variant, and an exception leaving a destructor ends the
  // program.
  if (data.valueless_by_exception()) return;
  std::visit(
      [](auto& payload) {
        // decltype(payload) is a reference type, which IsSharedPtr would not match; decay_t strips
        // it. Payloads that are not shared pointers need no step here and die with data.
        if constexpr (IsSharedPtr<std::decay_t<decltype(payload)>>::value) release_node(std::move(payload));
      },
      data);
}

void AstExpr::write_debug(std::string& out) const {
  switch (kind()) {
    case Kind::BinaryOp:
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
      // The record's own write_debug is not used for this kind: the fields are written in place,
      // and the call's span is left out of the text.
      debug::Record(out, "Calculation").raw("name", calculation_name_debug(c.name)).field("args", c.args).finish();
      break;
    }
    case Kind::Color:
      debug::Tuple(out, "Color").field(get<Color>()).finish();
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
      debug::Record(out, "Number").field("n", n.n).field("unit", n.unit).finish();
      break;
    }
    case Kind::Paren:
      // Only the inner expression is shown, so a parenthesised true reads Paren(True).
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
  debug::Record(out, "BinaryOpExpr")
      .field("lhs", lhs)
      .raw("op", binary_op_name(op))
      .field("rhs", rhs)
      .field("allows_slash", allows_slash)
      .field("span", span)
      .finish();
}

void FunctionCallExpr::write_debug(std::string& out) const {
  debug::Record r(out, "FunctionCallExpr");
  r.field("namespace", namespace_).field("name", name);
  if (arguments) {
    r.field("arguments", *arguments);
  } else {
    // A null pointer passed to field would leave nothing after "arguments: ". Writing a default
    // ArgumentInvocation gives calls without arguments the same shape as the rest.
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

// The entries print as a list of pairs, AstSassMap([(k, v), (k2, v2)]), in stored order and with
// repeated keys kept.
void AstSassMap::write_debug(std::string& out) const { debug::Tuple(out, "AstSassMap").field(entries).finish(); }

void StringExpr::write_debug(std::string& out) const {
  debug::Tuple(out, "StringExpr").field(text).raw(quote_kind_name(quotes)).finish();
}

}  // namespace tovin
