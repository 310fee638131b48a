// The lean reading of a declaration value (operands separated by whitespace and commas) or of
// one argument of a call (operands separated by whitespace). It
// reads each operand with the full readers and builds the lists as parse_expression() does,
// but skips the operator machinery and the declaration-or-selector backtracking; anything
// else gives up, with nothing consumed, and leaves the value to parse_expression().
// A shortcut beside parse_expression() and parse_expression_until_comma(): try_lean_value()
// reads only while lean_paths_allowed() holds (lean_paths_ from shortcuts_on() or the tests'
// set_lean_paths(), no speculative read under way) outside plain CSS and parentheses, and
// try_lean_argument() only where lean_values_allowed() holds. The readers of one operand
// (read_lean_identifier(), read_lean_word(), join_lean_slash()) stand for
// parse_identifier_like() and the "/" operator of the expression loop, and are reached only
// from those two and from try_lean_arguments(). Compared by
// compiler/tests/parse/lean_paths_test.cpp (DeclarationsMatchTheFullReaders,
// SingleOperandValuesMatchTheFullReaders, ArgumentsMatchTheFullReaders,
// SlashesBetweenNumbersMatchTheFullReaders), fuzz/lean_parse_fuzz.cpp and the differential
// test (compiler/tests/differential/).
#include <optional>

#include "parse/expr/value_parser.h"
#include "parse/lean_scan.h"
#include "parse/names.h"

namespace tovin {

std::optional<Located<AstExpr>> ValueParser::read_lean_identifier() {
  return read_lean_identifier_to(plain_identifier_end(lexer_.text(), lexer_.cursor()));
}

std::optional<Located<AstExpr>> ValueParser::read_lean_identifier_to(uint32_t end) {
  // A plain identifier that a separator follows is a string, a colour name or a keyword: no
  // call, namespace, special function or operator word can end that way.
  const std::string_view text = lexer_.text();
  const uint32_t start = lexer_.cursor();
  if (end == start) return std::nullopt;
  const std::string_view name = text.substr(start, end - start);
  if (name == "not" || name == "if") return std::nullopt;
  // The byte after the name is ASCII (or the end), so it is the character there, a CR or FF
  // reading as the LF it is.
  if (end < text.size()) {
    const char next = text[end];
    if (!(next == ' ' || next == '\t' || next == '\n' || next == '\r' || next == '\f' || next == ',' || next == ';' ||
          next == '}' || next == ')')) {
      return std::nullopt;
    }
  }
  lexer_.set_cursor(end);
  const SourceSpan span = lexer_.plain_span_between(start, end);
  if (name == "null") return Located<AstExpr>{AstExpr(NullExpr{}), span};
  if (name == "true") return Located<AstExpr>{AstExpr(TrueExpr{}), span};
  if (name == "false") return Located<AstExpr>{AstExpr(FalseExpr{}), span};
  const Interpolation identifier = plain_source_text(name);
  if (std::optional<RgbaBytes> named = lookup_color_name_folded(name)) {
    const std::string_view stored = *identifier.as_plain();
    return Located<AstExpr>{color_literal(ColorLiteral{named->r, named->g, named->b, named->a, /*is_name=*/true, stored}),
                            span};
  }
  return Located<AstExpr>{unquoted_string(identifier, span), span};
}

// Inlined in the operand reader, its one user, where it is asked for every word.
[[gnu::always_inline]] inline Result<Located<AstExpr>> ValueParser::read_lean_word() {
  return read_lean_word_to(plain_identifier_end(lexer_.text(), lexer_.cursor()));
}

[[gnu::always_inline]] inline Result<Located<AstExpr>> ValueParser::read_lean_word_to(uint32_t end) {
  const uint32_t start = lexer_.cursor();
  const std::string_view text = lexer_.text();
  if (end != start && end < text.size() && (text[end] == '(' || text[end] == '.')) {
    if (std::optional<Result<Located<AstExpr>>> call = read_plain_call(start, end)) return std::move(*call);
  } else if (std::optional<Located<AstExpr>> identifier = read_lean_identifier_to(end)) {
    return *identifier;
  }
  return parse_identifier_like();
}

bool ValueParser::join_lean_slash(Located<AstExpr>& operand) {
  // "/" then a digit, or "." and a digit: neither a comment nor a unary operand.
  const uint32_t after = lexer_.peek_n(1);
  if (!(is_ascii_digit(after) || (after == '.' && is_ascii_digit(lexer_.peek_n(2))))) return false;
  if (operand.node.kind() != AstExpr::Kind::Number) return false;
  const uint32_t slash = lexer_.cursor();
  lexer_.next();
  std::optional<Located<AstExpr>> right = read_plain_number();
  if (!right) {
    lexer_.set_cursor(slash);
    return false;
  }
  // Both operands are numbers and the division is the element's only operator, outside
  // parentheses: it may stay a slash.
  const SourceSpan span = operand.span.merge(right->span);
  operand = Located<AstExpr>{expr(BinaryOpExpr{operand.node, BinaryOp::Div, right->node, true, span}), span};
  return true;
}

// The operand that starts with c, read by the full reader the general loop would use; none
// where that loop would read an operator or something the lean reading leaves to it.
std::optional<Result<Located<AstExpr>>> ValueParser::read_lean_operand(uint32_t c) {
  switch (c) {
    case '"':
    case '\'':
    case '#':
    case '$':
      // Strings, hash values and variables are read as everywhere else.
      return parse_single_expression();
    case '!': {
      const uint32_t after = lexer_.peek_n(1);
      if (!(after == kEndOfInput || is_whitespace(after) || after == 'i' || after == 'I')) return std::nullopt;
      return parse_important();
    }
    case '-': {
      // Every operand here follows the start, whitespace or a comma, so a "-" before a
      // digit starts a number.
      const uint32_t after = lexer_.peek_n(1);
      if (after == '.' || is_ascii_digit(after)) {
        return parse_number();
      } else if (looking_at_interpolated_identifier()) {
        return read_lean_word();
      } else {
        return std::nullopt;
      }
    }
    case '.':
      if (lexer_.peek_n(1) == '.') return std::nullopt;
      return parse_number();
    case 'u':
    case 'U':
      if (lexer_.peek_n(1) == '+') return std::nullopt;
      return read_lean_word();
    case 'a':
    case 'o': {
      // "and" and "or" are operators; a word whose second character (or an escape) cannot go
      // on to one is not.
      const uint32_t second = lexer_.peek_n(1);
      const uint32_t next_letter = c == 'a' ? 'n' : 'r';
      if (second == next_letter || second == next_letter - ('a' - 'A') || second == '\\') {
        Result<bool> is_operator = scan_identifier(c == 'a' ? "and" : "or", false);
        if (!is_operator.ok() || is_operator.value()) return std::nullopt;
      }
      return read_lean_word();
    }
    default:
      if (is_ascii_digit(c)) {
        // As parse_number() reads it, without its result's wrapping (lean paths are allowed).
        if (std::optional<Located<AstExpr>> number = read_plain_number()) return *number;
        return parse_number();
      } else if (is_ascii_letter(c) || c == '\\' || c == '_' || (c >= 0x80 && c != kEndOfInput)) {
        return read_lean_word();
      } else {
        return std::nullopt;
      }
  }
  return std::nullopt;
}

std::optional<Located<AstExpr>> ValueParser::try_lean_argument() {
  // The checks and the first-operand reading of try_lean_value(true), for the operands that
  // nest nothing.
  if (!lean_values_allowed()) return std::nullopt;
  whitespace_without_comments();
  const uint32_t start = lexer_.cursor();
  const AttemptMark attempt = mark_attempt();
  const ParserFlags flags_before = flags_;
  bool stored = false;
  if (std::optional<Located<AstExpr>> operand = read_lean_argument(stored)) return operand;
  if (stored) {
    drop_attempt(attempt);
    lexer_.set_cursor(start);
    flags_ = flags_before;
  }
  return std::nullopt;
}

std::optional<Located<AstExpr>> ValueParser::read_lean_argument(bool& stored) {
  const uint32_t c = lexer_.peek();
  const uint32_t start = lexer_.cursor();
  std::optional<Located<AstExpr>> operand;
  // A number the plain reader refuses, and a name that no separator or flat call follows, are
  // left with nothing read or stored: there is nothing to give back. A "-" or "." starts a
  // number when a digit (or ".") follows, as in try_lean_value().
  const uint32_t after = lexer_.peek_n(1);
  const bool number = is_ascii_digit(c) || (c == '.' && is_ascii_digit(after)) ||
                      (c == '-' && (is_ascii_digit(after) || after == '.'));
  stored = true;
  if (number) {
    operand = read_plain_number();
    if (!operand) {
      stored = false;
      return std::nullopt;
    }
  } else if ((is_ascii_letter(c) || c == '_') && c != 'a' && c != 'o' && c != 'u' && c != 'U') {
    // Words that may be operators or unicode ranges are left to try_lean_value().
    const uint32_t name_end = plain_identifier_end(lexer_.text(), start);
    operand = read_lean_identifier_to(name_end);
    if (!operand) {
      // A call whose arguments nest nothing, read as parse_expression_until_comma() reads an
      // operand alone: in one more level of nesting and an expression's scope. Giving up on it
      // costs that call alone, read again in full.
      if (plain_flat_call_end(lexer_.text(), start) == start) {
        stored = false;
        return std::nullopt;
      }
      Result<NestingGuard> guard = enter_nesting();
      if (guard.ok()) {
        ExpressionScope scope(*this);
        expression_start_ = start;
        // The identifier-like reader would read it as read_plain_call() does, or in full.
        std::optional<Result<Located<AstExpr>>> plain = read_plain_call(start, name_end);
        Result<Located<AstExpr>> call = plain ? std::move(*plain) : parse_identifier_like();
        if (call.ok()) operand = call.value();
      }
    }
  } else if (c == '$') {
    Result<Located<AstExpr>> variable = parse_variable();
    if (variable.ok()) operand = variable.value();
  } else if (c == '#') {
    if (!(is_ascii_digit(after) || plain_identifier_end(lexer_.text(), start + 1) != start + 1)) {
      stored = false;
      return std::nullopt;
    }
    // A plain colour is read at once: parse_hash_value() comes to the same reader.
    operand = read_plain_hex_color();
    if (!operand) {
      Result<Located<AstExpr>> hash = parse_hash_value();
      if (hash.ok()) operand = hash.value();
    }
  } else {
    stored = false;
    return std::nullopt;
  }
  if (operand) {
    whitespace_without_comments();
    const uint32_t next = lexer_.peek();
    if (next == ',' || next == ')') return operand;
  }
  return std::nullopt;
}

std::optional<Located<AstExpr>> ValueParser::try_lean_value(bool argument, bool single_operand) {
  // A lean reading that gives up is read again in full; a full lean reading inside another
  // would double the work at every level of nesting, so inside one only a value that is a
  // single operand nesting nothing is read lean (giving up on it costs that operand alone).
  if (!lean_paths_allowed() || is_plain_css() || flags_.in_parentheses()) return std::nullopt;
  const bool single_operand_only = single_operand || lean_value_active_;
  struct LeanValueScope {
    bool& active;
    bool outer;
    ~LeanValueScope() { active = outer; }
  } lean_value_scope{lean_value_active_, lean_value_active_};
  lean_value_active_ = true;
  const uint32_t list_start = lexer_.cursor();
  const AttemptMark attempt = mark_attempt();
  const ParserFlags flags_before = flags_;
  auto give_up = [&]() -> std::optional<Located<AstExpr>> {
    drop_attempt(attempt);
    lexer_.set_cursor(list_start);
    flags_ = flags_before;
    return std::nullopt;
  };

  auto at_end = [argument](uint32_t c) {
    return argument ? c == ',' || c == ')' : c == ';' || c == '}' || c == kEndOfInput;
  };
  auto is_separator = [&](uint32_t c) { return is_whitespace(c) || c == ',' || at_end(c); };

  // Where parse_expression would fail for the depth, so does the lean reading.
  if (depth_ >= kMaxNestingDepth) return give_up();
  // The first operand, when it is one that nests nothing (a plain identifier, a number or a
  // variable), is read before the list machinery is set up: most values are that one operand.
  std::optional<Located<AstExpr>> first;
  // A first word that is not read here: where it starts and ends.
  uint32_t word_start = kEndOfInput;
  uint32_t word_end = 0;
  whitespace_without_comments();
  const uint32_t c = lexer_.peek();
  // A "-" or "." that starts the value starts a number when a digit (or ".") follows.
  const uint32_t after = lexer_.peek_n(1);
  if (is_ascii_digit(c) || (c == '.' && is_ascii_digit(after)) || (c == '-' && (is_ascii_digit(after) || after == '.'))) {
    // parse_number() tries the plain reader first as well (lean paths are allowed here); called
    // directly it spares the result's wrapping for most numbers.
    first = read_plain_number();
    if (!first) {
      Result<Located<AstExpr>> number = parse_number();
      if (!number.ok()) return give_up();
      first = number.value();
    }
  } else if (c == '$') {
    Result<Located<AstExpr>> variable = parse_variable();
    if (!variable.ok()) return give_up();
    first = variable.value();
  } else if (c == '#' && (is_ascii_digit(after) || plain_identifier_end(lexer_.text(), lexer_.cursor() + 1) !=
                                                        lexer_.cursor() + 1)) {
    // A colour or "#" and a plain name: nothing nested. A plain colour is read at once, as
    // parse_hash_value() would read it.
    first = read_plain_hex_color();
    if (!first) {
      Result<Located<AstExpr>> hash = parse_hash_value();
      if (!hash.ok()) return give_up();
      first = hash.value();
    }
  } else if ((is_ascii_letter(c) || c == '_') && c != 'a' && c != 'o' && c != 'u' && c != 'U') {
    // Words that may be operators or unicode ranges are left to read_lean_operand().
    // A word before "(" or "." is no identifier: the loop below reads it, from this scan.
    word_end = plain_identifier_end(lexer_.text(), lexer_.cursor());
    const char next = word_end < lexer_.text().size() ? lexer_.text()[word_end] : '\0';
    if (next != '(' && next != '.') {
      first = read_lean_identifier_to(word_end);
    } else if (!single_operand_only) {
      // A call is mostly the whole value: read before the list machinery is set up, in the
      // level of nesting and the expression's scope the loop below would read it in.
      Result<NestingGuard> guard = enter_nesting();
      if (!guard.ok()) return give_up();
      ExpressionScope scope(*this);
      expression_start_ = list_start;
      Result<Located<AstExpr>> call = read_lean_word_to(word_end);
      if (!call.ok()) return give_up();
      first = call.value();
    }
    if (!first) word_start = lexer_.cursor();
  }
  if (first) {
    if (!read_lean_slash(*first) || !is_separator(lexer_.peek())) return give_up();
    whitespace_without_comments();
    if (at_end(lexer_.peek())) return first;
  }
  if (single_operand_only) return give_up();

  // As parse_expression: one level of nesting, and the expression's scope.
  Result<NestingGuard> guard = enter_nesting();
  if (!guard.ok()) return give_up();
  std::optional<Located<AstExpr>> value;
  {
    ExpressionScope scope(*this);
    expression_start_ = list_start;
    ScratchList<Located<AstExpr>> commas(scratch_.comma_expressions);
    ScratchList<Located<AstExpr>> spaces(scratch_.space_expressions);
    std::optional<Located<AstExpr>> single = first;
    // Turns the space-separated elements read so far into one list, as the full reader does
    // at a comma and at the end.
    auto close_space_list = [&] {
      if (spaces.empty()) return;
      spaces.push_back(*single);
      SourceSpan span = spaces.front().span.merge(spaces.back().span);
      single = Located<AstExpr>{expr(ListExpr{spaces.finish(arena()), ListSeparator::Space, Brackets::None}), span};
    };

    while (true) {
      whitespace_without_comments();
      const uint32_t c = lexer_.peek();
      if (at_end(c)) break;
      if (c == ',') {
        if (!single) return give_up();
        close_space_list();
        commas.push_back(*single);
        single.reset();
        lexer_.next();
        continue;
      }

      // The first word, when it was no identifier, is read from its scan (as read_lean_operand()
      // reads a word that starts so).
      std::optional<Result<Located<AstExpr>>> operand =
          lexer_.cursor() == word_start ? read_lean_word_to(word_end) : read_lean_operand(c);
      if (!operand || !operand->ok()) return give_up();
      // Only a separator may follow, or a slash between numbers: anything else is an operator
      // or an adjacent operand.
      if (!read_lean_slash(operand->value()) || !is_separator(lexer_.peek())) return give_up();
      if (single) spaces.push_back(*single);
      single = operand->value();
    }

    if (!commas.empty()) {
      close_space_list();
      if (single) commas.push_back(*single);
      value = Located<AstExpr>{expr(ListExpr{commas.finish(arena()), ListSeparator::Comma, Brackets::None}),
                               lexer_.span_from(list_start)};
    } else if (single) {
      close_space_list();
      value = single;
    }
  }
  if (!value) return give_up();
  return value;
}

}  // namespace tovin
