// parse_expression: operators by precedence, space, comma and bracketed lists, and the
// slash-separated form of "/".
#include <optional>
#include <utility>

#include "error/sass_error.h"
#include "parse/expr/value_parser.h"

namespace tovin {

// The state of one parse_expression call. An empty list stands for an absent one: every list
// that exists holds at least one element.
struct ValueParser::ExprState {
  // The lists work on the parser's shared scratch storage; a list that goes into the tree is first
  // moved to the arena with finish().
  explicit ExprState(ParseScratch& scratch)
      : comma_expressions(scratch.comma_expressions),
        space_expressions(scratch.space_expressions),
        operators(scratch.operators),
        operands(scratch.operands) {}

  // Elements already closed by a comma. The element still being read is spread over the three
  // lists below and single_expression.
  ScratchList<Located<AstExpr>> comma_expressions;
  ScratchList<Located<AstExpr>> space_expressions;
  // Waiting operators, with strictly rising precedence from front to back: add_operator() resolves
  // those of equal or higher precedence before it pushes.
  ScratchList<BinaryOp> operators;
  ScratchList<Located<AstExpr>> operands;  // the n-th is the left side of the n-th operator
  // The operand or result read last, which is the right side of the last waiting operator. Empty
  // after a comma until the next operand.
  std::optional<Located<AstExpr>> single_expression;
  // Whether the current element may still keep "/" as a slash. Another operator, or a "/" resolved
  // as a real division, turns it off; a new space or comma element turns it on again.
  bool allow_slash = true;
  // Where reset_state() goes back to: the first operand, after any "[" and its whitespace, so a
  // second reading does not meet the bracket again.
  uint32_t start = 0;
  bool single_equals = false;
};

namespace {

// A division that itself stayed a slash counts, so in "1/2/3" the result of "1/2" can be the left
// side of the second "/".
bool is_slash_operand(const AstExpr& expr) {
  switch (expr.kind()) {
    case AstExpr::Kind::Number:
    case AstExpr::Kind::Calculation:
      return true;
    case AstExpr::Kind::BinaryOp:
      return expr.get<BinaryOpExpr>().allows_slash;
    default:
      return false;
  }
}

Located<AstExpr> make_list(Arena& arena, ArenaList<Located<AstExpr>> elems, ListSeparator separator,
                           Brackets brackets, SourceSpan span) {
  return {AstExpr::make(arena, ListExpr{elems, separator, brackets}), span};
}

}  // namespace

Result<Located<AstExpr>> ValueParser::parse_expression(StopTest until, bool bracketed, bool single_equals) {
  ++readings_;
  auto guard = TOVIN_TRY(enter_nesting());
  ExpressionScope scope(*this);
  return parse_expression_in(until, bracketed, single_equals);
}

Result<Located<AstExpr>> ValueParser::parse_expression_until_comma(bool single_equals) {
  // The test only looks at the comma, so the comma is left for the caller and no comma list is
  // built at this level.
  return parse_expression([this]() -> Result<bool> { return lexer_.next_is(','); }, false, single_equals);
}

Result<Located<AstExpr>> ValueParser::parse_expression_in(StopTest until, bool bracketed, bool single_equals) {
  // A stop test that holds at once means there is no operand at all, which is an error, not an
  // empty result.
  if (until && TOVIN_TRY(until())) return error_here("Expected expression.");

  // Taken before the "[" so that the span of a bracketed list covers its brackets.
  uint32_t list_start = lexer_.cursor();
  if (bracketed) {
    TOVIN_TRY(expect_char('['));
    TOVIN_TRY(whitespace());
    // "[]" has to be caught here, as the code below needs a first operand.
    if (scan_char(']')) {
      return make_list(arena(), {}, ListSeparator::Undecided, Brackets::Bracketed, lexer_.span_from(list_start));
    }
  }

  ExprState s(scratch_);
  s.single_equals = single_equals;
  s.start = lexer_.cursor();
  expression_start_ = s.start;
  s.single_expression = TOVIN_TRY(parse_single_expression());
  TOVIN_TRY(whitespace());
  // A comma or a second operand clears the flag during the loop; the comma-list ending puts this
  // value back.
  const bool was_in_parentheses = flags_.in_parentheses();

  // Operands and operators found by the loop.
  auto operand = [&](Result<Located<AstExpr>> r) -> Status {
    if (!r.ok()) return std::move(r).take_error();
    // The operand is already consumed here. If add_single_expression() goes back to the start,
    // this value is dropped and the loop comes to its text again.
    return add_single_expression(s, std::move(r).take_value());
  };
  // The span runs from op_start to the cursor, so each case consumes its operator before calling
  // this.
  auto op = [&](BinaryOp o, uint32_t op_start) -> Status { return add_operator(s, o, lexer_.span_from(op_start)); };

  while (true) {
    TOVIN_TRY(whitespace());
    if (until && TOVIN_TRY(until())) break;
    const uint32_t c = lexer_.peek();
    const uint32_t op_start = lexer_.cursor();
    bool done = false;
    switch (c) {
      case '!': {
        uint32_t after = lexer_.peek_n(1);
        // "!=" is an operator, and "!" before whitespace, "i" or the end of input is read as
        // "!important". Any other "!", as in "!default", ends the expression and is left to the
        // caller.
        if (after == '=') {
          lexer_.next();
          lexer_.next();
          TOVIN_TRY(op(BinaryOp::NotEqual, op_start));
        } else if (after == kEndOfInput || is_whitespace(after) || after == 'i' || after == 'I') {
          TOVIN_TRY(operand(parse_important()));
        } else {
          done = true;
        }
        break;
      }
      case '"':
      case '\'':
        TOVIN_TRY(operand(parse_quoted_string_expr()));
        break;
      case '#':
        TOVIN_TRY(operand(parse_hash_value()));
        break;
      case '$':
        TOVIN_TRY(operand(parse_variable()));
        break;
      case '&':
        TOVIN_TRY(operand(parse_parent_selector()));
        break;
      case '(':
        TOVIN_TRY(operand(parse_paren_expression()));
        break;
      case '[':
        TOVIN_TRY(operand(parse_bracketed_list()));
        break;
      case '%':
        lexer_.next();
        TOVIN_TRY(op(BinaryOp::Rem, op_start));
        break;
      case '*':
        lexer_.next();
        TOVIN_TRY(op(BinaryOp::Mul, op_start));
        break;
      case '+':
        // add_operator() reads its own right side, so the loop finds no left operand only after a
        // comma: "1, +2" takes the unary branch, "1 +2" adds.
        if (s.single_expression) {
          lexer_.next();
          TOVIN_TRY(op(BinaryOp::Plus, op_start));
        } else {
          TOVIN_TRY(operand(parse_unary_operation()));
        }
        break;
      case '/':
        if (s.single_expression) {
          lexer_.next();
          TOVIN_TRY(op(BinaryOp::Div, op_start));
        } else {
          TOVIN_TRY(operand(parse_unary_operation()));
        }
        break;
      case '-': {
        uint32_t after = lexer_.peek_n(1);
        // Whitespace before the "-" decides: "1 -2" is a list of two numbers, while in "1-2" the
        // "-" follows a digit and becomes a subtraction. "1 - 2" subtracts too, since no digit
        // follows the sign.
        if ((after == '.' || is_ascii_digit(after)) &&
            (!s.single_expression || is_whitespace(lexer_.peek_previous()))) {
          TOVIN_TRY(operand(parse_number()));
        } else if (looking_at_interpolated_identifier()) {
          TOVIN_TRY(operand(parse_identifier_like()));
        } else if (s.single_expression) {
          lexer_.next();
          TOVIN_TRY(op(BinaryOp::Minus, op_start));
        } else {
          TOVIN_TRY(operand(parse_unary_operation()));
        }
        break;
      }
      case '.':
        if (lexer_.peek_n(1) == '.') {
          done = true;  // a rest argument's "..."
        } else {
          TOVIN_TRY(operand(parse_number()));
        }
        break;
      case '<':
        lexer_.next();
        // scan_char() runs before op() measures the span, so "<=" is covered in full.
        TOVIN_TRY(op(scan_char('=') ? BinaryOp::LessThanEqual : BinaryOp::LessThan, op_start));
        break;
      case '>':
        lexer_.next();
        TOVIN_TRY(op(scan_char('=') ? BinaryOp::GreaterThanEqual : BinaryOp::GreaterThan, op_start));
        break;
      case '=':
        lexer_.next();
        // A lone "=" is an operator only if the caller asked for it; otherwise a second "=" is
        // required.
        if (s.single_equals && !lexer_.next_is('=')) {
          TOVIN_TRY(op(BinaryOp::SingleEq, op_start));
        } else {
          TOVIN_TRY(expect_char('='));
          TOVIN_TRY(op(BinaryOp::Equal, op_start));
        }
        break;
      case 'u':
      case 'U':
        if (lexer_.peek_n(1) == '+') {
          TOVIN_TRY(operand(parse_unicode_range()));
        } else {
          TOVIN_TRY(operand(parse_identifier_like()));
        }
        break;
      case 'a':
      case 'o': {
        // Lower-case first letter only; the rest in any case. Never operators in plain CSS.
        std::string_view word = c == 'a' ? "and" : "or";
        // The whole word must match: "and" is an operator, but "android" falls through to the
        // identifier reader.
        if (!is_plain_css() && TOVIN_TRY(scan_identifier(word, false))) {
          TOVIN_TRY(op(c == 'a' ? BinaryOp::And : BinaryOp::Or, op_start));
        } else {
          TOVIN_TRY(operand(parse_identifier_like()));
        }
        break;
      }
      case ',': {
        // The first comma shows that the parentheses hold a list, so "(1/2, 3)" is read again with
        // the flag clear and "1/2" can stay a slash. The comma is not consumed yet; the second
        // pass comes back to it and goes on below. After "(1 + 2" allow_slash is already off and
        // nothing is read again.
        if (flags_.in_parentheses()) {
          flags_.clear(ParserFlags::kInParentheses);
          if (s.allow_slash) {
            TOVIN_TRY(reset_state(s));
            break;
          }
        }
        // Catches an empty element, as in "1,,2".
        if (!s.single_expression) return error_here("Expected expression.");
        TOVIN_TRY(resolve_space_expressions(s));
        s.comma_expressions.push_back(*s.single_expression);
        s.single_expression.reset();
        lexer_.next();
        s.allow_slash = true;
        break;
      }
      default:
        if (is_ascii_digit(c)) {
          TOVIN_TRY(operand(parse_number()));
        } else if (is_ascii_letter(c) || c == '\\' || c == '_' || (c >= 0x80 && c != kEndOfInput)) {
          TOVIN_TRY(operand(parse_identifier_like()));
        } else {
          done = true;
        }
        break;
    }
    if (done) break;
  }

  // The end of the expression.
  if (bracketed) TOVIN_TRY(expect_char(']'));
  const Brackets brackets = bracketed ? Brackets::Bracketed : Brackets::None;
  if (!s.comma_expressions.empty()) {
    TOVIN_TRY(resolve_space_expressions(s));
    flags_.set(ParserFlags::kInParentheses, was_in_parentheses);
    // Empty after a trailing comma: "1," gives a comma list of one element.
    if (s.single_expression) s.comma_expressions.push_back(*s.single_expression);
    return make_list(arena(), s.comma_expressions.finish(arena()), ListSeparator::Comma, brackets,
                     lexer_.span_from(list_start));
  }
  // The elements go straight into the bracketed list. resolve_space_expressions() would fold them
  // first, and "[1 2]" would become a bracketed list holding a space list.
  if (bracketed && !s.space_expressions.empty()) {
    TOVIN_TRY(resolve_operations(s));
    if (!s.single_expression) return error_here("Expected expression.");
    s.space_expressions.push_back(*s.single_expression);
    return make_list(arena(), s.space_expressions.finish(arena()), ListSeparator::Space, brackets,
                     lexer_.span_from(list_start));
  }
  TOVIN_TRY(resolve_space_expressions(s));
  if (!s.single_expression) return error_here("Expected expression.");
  if (bracketed) {
    // One element in brackets is still a list, with no separator to tell which kind: "[1]".
    return make_list(arena(), arena().list({*s.single_expression}), ListSeparator::Undecided, brackets,
                     lexer_.span_from(list_start));
  }
  return *s.single_expression;
}

Status ValueParser::add_single_expression(ExprState& s, Located<AstExpr> expr) {
  if (s.single_expression) {
    // A second operand: the expression becomes a space-separated list.
    if (flags_.in_parentheses()) {
      flags_.clear(ParserFlags::kInParentheses);
      if (s.allow_slash) {
        // Read the whole expression again outside the parenthesis context, so that in
        // "(1/2 3)" the first element stays the slash form. The operand is read again too.
        return reset_state(s);
      }
    }
    // Finishes the previous element while allow_slash still describes it: in "1 + 2 3" the sum is
    // stored as the first element and 3 becomes the new operand.
    TOVIN_TRY(resolve_operations(s));
    s.space_expressions.push_back(*s.single_expression);
    s.allow_slash = true;
  }
  s.single_expression = expr;
  return ok_status();
}

Status ValueParser::add_operator(ExprState& s, BinaryOp op, SourceSpan op_span) {
  if (is_plain_css() && op != BinaryOp::Div && op != BinaryOp::SingleEq) {
    return SassError::from_text("Operators aren't allowed in plain CSS.", op_span);
  }
  // Set before the loop below resolves anything: in "1/2 + 3" the "+" turns the slash off first,
  // so "1/2" becomes a real division.
  s.allow_slash = s.allow_slash && op == BinaryOp::Div;
  const int precedence = binary_op_precedence(op);
  // In "1 + 2 * 3" the "+" binds less tightly and keeps waiting, so "2 * 3" is resolved first.
  // Equal precedence resolves at once, which groups "1 - 2 - 3" as "(1 - 2) - 3".
  while (!s.operators.empty() && binary_op_precedence(s.operators.back()) >= precedence) {
    TOVIN_TRY(resolve_one_operation(s));
  }
  s.operators.push_back(op);
  if (!s.single_expression) return SassError::from_text("Expected expression.", op_span);
  s.operands.push_back(*s.single_expression);
  s.single_expression.reset();
  TOVIN_TRY(whitespace());
  // The right side is stored directly, not through add_single_expression(), which would take it
  // for a new space-separated element. On success operators and operands are again equally long.
  s.single_expression = TOVIN_TRY(parse_single_expression());
  return ok_status();
}

// Joins the last waiting operator with its left side and single_expression, and leaves the result
// in single_expression. At least one operator must be waiting.
Status ValueParser::resolve_one_operation(ExprState& s) {
  BinaryOp op = s.operators.back();
  s.operators.pop_back();
  Located<AstExpr> left = s.operands.back();
  s.operands.pop_back();
  if (!s.single_expression) return SassError::from_text("Expected expression.", left.span);
  Located<AstExpr> right = *s.single_expression;
  SourceSpan span = left.span.merge(right.span);
  bool slash = s.allow_slash && op == BinaryOp::Div && !flags_.in_parentheses() && is_slash_operand(left.node) &&
               is_slash_operand(right.node);
  // One real division settles the rest of the element: in "$a/2/3" the variable is no slash
  // operand, so the second "/" divides as well.
  if (!slash) s.allow_slash = false;
  s.single_expression = Located<AstExpr>{expr(BinaryOpExpr{left.node, op, right.node, slash, span}), span};
  return ok_status();
}

Status ValueParser::resolve_operations(ExprState& s) {
  while (!s.operators.empty()) TOVIN_TRY(resolve_one_operation(s));
  return ok_status();
}

Status ValueParser::resolve_space_expressions(ExprState& s) {
  TOVIN_TRY(resolve_operations(s));
  // With no space list open, single_expression may be empty, as after a trailing comma; callers
  // that need a value check for it.
  if (s.space_expressions.empty()) return ok_status();
  if (!s.single_expression) {
    s.space_expressions.clear();
    return error_here("Expected expression.");
  }
  s.space_expressions.push_back(*s.single_expression);
  // The list spans its first through its last element, so that messages about the whole
  // list point at all of it.
  SourceSpan span = s.space_expressions.front().span.merge(s.space_expressions.back().span);
  // Folds the elements into one operand, so the comma code and the plain ending handle a space
  // list like a single value.
  s.single_expression =
      make_list(arena(), s.space_expressions.finish(arena()), ListSeparator::Space, Brackets::None, span);
  return ok_status();
}

// Callers clear kInParentheses first; with it still set, the second pass would reach the same
// comma or operand and come back here without end. Only the first operand is read here, and the
// loop goes on from there.
Status ValueParser::reset_state(ExprState& s) {
  s.comma_expressions.clear();
  s.space_expressions.clear();
  s.operators.clear();
  s.operands.clear();
  lexer_.set_cursor(s.start);
  s.allow_slash = true;
  s.single_expression = TOVIN_TRY(parse_single_expression());
  return ok_status();
}

}  // namespace tovin
