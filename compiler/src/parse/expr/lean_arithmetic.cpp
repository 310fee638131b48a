// The lean reading of simple arithmetic, as variable declarations and @if conditions write it
// (`$a: 4px * 2 + 1em !default;`, `@if $a > 700px {`): operands that nest nothing, and the
// operators whose reading no context changes ("-" may start an operand or a word, "/" a
// comment or a slash-separated pair, "and" and "or" words).
// It builds the operations as the precedence loop of parse_expression() does.
// A shortcut beside parse_expression(): it reads only where lean_values_allowed() holds
// (lean_paths_ from shortcuts_on() or the tests' set_lean_paths(), outside plain CSS,
// parentheses and speculative reads, below the nesting limit), and gives none, with nothing
// consumed, for anything else, which parse_expression() then reads. Compared by
// compiler/tests/parse/lean_paths_test.cpp (VariableDeclarationsMatchTheFullReaders,
// IfConditionsMatchTheFullReader), fuzz/lean_parse_fuzz.cpp and the differential test
// (compiler/tests/differential/).
#include <optional>

#include "parse/expr/value_parser.h"
#include "parse/lean_scan.h"

namespace tovin {
namespace {

// The operator written at `at`, if it is one of those read here, and its length.
struct LeanArithmeticOperator {
  BinaryOp op;
  uint32_t length;
};
std::optional<LeanArithmeticOperator> lean_arithmetic_operator(std::string_view text, uint32_t at) {
  const char c = text[at];
  const char next = at + 1 < text.size() ? text[at + 1] : '\0';
  switch (c) {
    case '*': return LeanArithmeticOperator{BinaryOp::Mul, 1};
    case '%': return LeanArithmeticOperator{BinaryOp::Rem, 1};
    case '+': return LeanArithmeticOperator{BinaryOp::Plus, 1};
    case '<':
      return next == '=' ? LeanArithmeticOperator{BinaryOp::LessThanEqual, 2}
                         : LeanArithmeticOperator{BinaryOp::LessThan, 1};
    case '>':
      return next == '=' ? LeanArithmeticOperator{BinaryOp::GreaterThanEqual, 2}
                         : LeanArithmeticOperator{BinaryOp::GreaterThan, 1};
    case '=':
      if (next == '=') return LeanArithmeticOperator{BinaryOp::Equal, 2};
      return std::nullopt;
    case '!':
      if (next == '=') return LeanArithmeticOperator{BinaryOp::NotEqual, 2};
      return std::nullopt;
    default: return std::nullopt;
  }
}

}  // namespace

std::optional<Located<AstExpr>> ValueParser::try_lean_arithmetic(LeanArithmeticEnd end) {
  if (!lean_values_allowed()) return std::nullopt;
  const std::string_view text = lexer_.text();
  const auto size = static_cast<uint32_t>(text.size());
  auto byte_at = [&](uint32_t at) { return at < size ? text[at] : '\0'; };
  const uint32_t start = lexer_.cursor();
  const AttemptMark attempt = mark_attempt();
  auto give_up = [&]() -> std::optional<Located<AstExpr>> {
    drop_attempt(attempt);
    lexer_.set_cursor(start);
    return std::nullopt;
  };

  // The operands still waiting for their right side, and their operators.
  constexpr size_t kMaxPending = 8;
  Located<AstExpr> operands[kMaxPending];
  BinaryOp operators[kMaxPending];
  size_t pending = 0;
  std::optional<Located<AstExpr>> single;
  auto resolve_one = [&] {
    --pending;
    const SourceSpan span = operands[pending].span.merge(single->span);
    single = Located<AstExpr>{expr(BinaryOpExpr{operands[pending].node, operators[pending], single->node, false, span}),
                              span};
  };

  while (true) {
    // An operand: a plain number or a plain variable.
    const uint32_t at = lexer_.cursor();
    const char c = byte_at(at);
    const char after = byte_at(at + 1);
    if ((c >= '0' && c <= '9') || (c == '.' && after >= '0' && after <= '9') ||
        (c == '-' && ((after >= '0' && after <= '9') || after == '.'))) {
      single = read_plain_number();
    } else if (c == '$' && plain_identifier_end(text, at + 1) != at + 1) {
      Result<Located<AstExpr>> variable = parse_variable();
      if (variable.ok()) single = variable.value();
    }
    if (!single) return give_up();
    lexer_.set_cursor(plain_whitespace_end(text, lexer_.cursor()));

    // An operator, or the end.
    const uint32_t next_at = lexer_.cursor();
    const char next = byte_at(next_at);
    const bool flag_follows = next == '!' && (byte_at(next_at + 1) == 'd' || byte_at(next_at + 1) == 'g');
    const bool at_end =
        end == LeanArithmeticEnd::kBlock ? next == '{' : next == ';' || next == '}' || next_at >= size || flag_follows;
    if (at_end) break;
    if (next_at >= size) return give_up();
    const std::optional<LeanArithmeticOperator> op = lean_arithmetic_operator(text, next_at);
    if (!op) return give_up();
    const int precedence = binary_op_precedence(op->op);
    while (pending > 0 && binary_op_precedence(operators[pending - 1]) >= precedence) resolve_one();
    if (pending == kMaxPending) return give_up();
    operands[pending] = *single;
    operators[pending] = op->op;
    ++pending;
    single.reset();
    lexer_.set_cursor(plain_whitespace_end(text, next_at + op->length));
  }
  while (pending > 0) resolve_one();
  return single;
}

}  // namespace tovin
