// calc(), min(), max() and clamp() read as calculations.
//
// The memos here bound work and are no shortcuts (see value_parser.h): failed min()/max()
// readings (failed_calculations_), the argument memo started at the first min()/max(), and the
// interpolation look-ahead's answers by position (calculation_interpolation_). One shortcut:
// plain_calculation_interpolation() answers the look-ahead of try_calculation_interpolation()
// from the bytes, while lean_paths_ is on (shortcuts_on(), or the tests' set_lean_paths()),
// for text that opens no bracket and holds no escape, comment or string; for any other it
// gives none and the walk reads the text. Compared by compiler/tests/parse/lean_paths_test.cpp
// (RawValuesMatchTheFullReaders), fuzz/lean_parse_fuzz.cpp and the differential test
// (compiler/tests/differential/).
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "error/sass_error.h"
#include "parse/expr/value_parser.h"

namespace tovin {

namespace {

Located<AstExpr> combine(Arena& arena, const Located<AstExpr>& left, BinaryOp op, const Located<AstExpr>& right) {
  SourceSpan span = left.span.merge(right.span);
  return {AstExpr::make(arena, BinaryOpExpr{left.node, op, right.node, false, span}), span};
}

// The walk below over text that opens no bracket and holds no escape, comment or string,
// in one scan of the bytes: whether "#{" comes before the closing bracket or the end. None
// for any other text, which the walk reads.
std::optional<bool> plain_calculation_interpolation(std::string_view text, uint32_t at) {
  for (; at < text.size(); ++at) {
    switch (text[at]) {
      case '#':
        if (at + 1 < text.size() && text[at + 1] == '{') return true;
        break;
      case ')': case ']': case '}':
        return false;
      case '/':
        // A "/" alone is skipped; "//" and "/*" start comments.
        if (at + 1 < text.size() && (text[at + 1] == '/' || text[at + 1] == '*')) return std::nullopt;
        break;
      case '(': case '[': case '{': case '\\': case '"': case '\'':
        return std::nullopt;
      default:
        break;
    }
  }
  return false;
}

}  // namespace

Result<std::optional<Located<AstExpr>>> ValueParser::parse_calculation(std::string_view lower_name, uint32_t start) {
  CalculationName name;
  std::optional<size_t> max_args;
  if (lower_name == "calc") {
    name = CalculationName::Calc;
    max_args = 1;
  } else if (lower_name == "clamp") {
    name = CalculationName::Clamp;
    max_args = 3;
  } else if (lower_name == "min" || lower_name == "max") {
    name = lower_name == "min" ? CalculationName::Min : CalculationName::Max;
  } else {
    return std::optional<Located<AstExpr>>();
  }

  if (name == CalculationName::Min || name == CalculationName::Max) {
    // Arguments that are no calculation make an ordinary function call; the caller reads
    // the text again. A failed attempt is remembered so that re-reads of enclosing text do
    // not repeat it (each nesting level would otherwise double the work).
    const uint32_t saved = lexer_.cursor();
    const ParserFlags saved_flags = flags_;
    const uint64_t key = (uint64_t{saved} << 32) | flags_.bits();
    if (failed_calculations_.count(key)) return std::optional<Located<AstExpr>>();
    if (argument_memo_on_) argument_memo_.start();
    const AttemptMark attempt = mark_attempt();
    Result<ArenaList<AstExpr>> args = parse_calculation_arguments(std::nullopt, start);
    if (!args.ok()) {
      drop_attempt(attempt);
      lexer_.set_cursor(saved);
      flags_ = saved_flags;
      failed_calculations_.insert(key);
      return std::optional<Located<AstExpr>>();
    }
    const SourceSpan span = lexer_.span_from(start);
    return std::optional<Located<AstExpr>>(Located<AstExpr>{expr(CalculationExpr{name, args.value(), span}), span});
  }

  ArenaList<AstExpr> args = TOVIN_TRY(parse_calculation_arguments(max_args, start));
  const SourceSpan span = lexer_.span_from(start);
  return std::optional<Located<AstExpr>>(Located<AstExpr>{expr(CalculationExpr{name, args, span}), span});
}

Result<ArenaList<AstExpr>> ValueParser::parse_calculation_arguments(std::optional<size_t> max_args, uint32_t start) {
  TOVIN_TRY(expect_char('('));
  std::optional<AstExpr> interpolated = TOVIN_TRY(try_calculation_interpolation(start));
  if (interpolated) {
    TOVIN_TRY(expect_char(')'));
    return arena().list({*interpolated});
  }
  ScratchList<AstExpr> args(scratch_.expressions);

  TOVIN_TRY(whitespace());
  args.push_back(TOVIN_TRY(parse_calculation_sum()).node);
  while (!max_args || args.size() < *max_args) {
    if (!scan_char(',')) break;
    TOVIN_TRY(whitespace());
    args.push_back(TOVIN_TRY(parse_calculation_sum()).node);
  }
  const bool full = max_args && args.size() >= *max_args;
  TOVIN_TRY(expect_char_named(')', full ? "\"+\", \"-\", \"*\", \"/\", or \")\""
                                        : "\"+\", \"-\", \"*\", \"/\", \",\", or \")\""));
  return args.finish(arena());
}

Result<std::optional<AstExpr>> ValueParser::try_calculation_interpolation(uint32_t start) {
  // Look ahead, keeping nothing, for "#{" outside nested parentheses before the closing
  // bracket. The same walk answers the question for every "(" it passes (its own top level is
  // where that parenthesis is innermost), which nested calculations then look up. A walk that
  // passes none has nothing to tell them and is not remembered: reading these arguments again
  // walks no further than the reading goes.
  const uint32_t saved = lexer_.cursor();
  bool found = false;
  std::optional<bool> plain_walk = lean_paths_ ? plain_calculation_interpolation(lexer_.text(), saved) : std::nullopt;
  if (plain_walk) {
    found = *plain_walk;
  } else if (auto known = calculation_interpolation_.find(saved); known != calculation_interpolation_.end()) {
    found = known->second;
  } else {
    struct Paren {
      uint32_t inside;  // the position after the "("
      bool found;
    };
    std::vector<Paren> parens;
    std::vector<uint32_t> brackets;
    bool passed_paren = false;
    while (true) {
      const uint32_t c = lexer_.peek();
      if (c == kEndOfInput) break;
      if (c == '\\') {
        lexer_.next();
        lexer_.next();
      } else if (c == '/') {
        if (!TOVIN_TRY(scan_comment())) lexer_.next();
      } else if (c == '"' || c == '\'') {
        TOVIN_TRY(parse_quoted_string());
      } else if (c == '#') {
        if (lexer_.peek_n(1) == '{') {
          if (parens.empty()) {
            found = true;
            break;
          }
          parens.back().found = true;
        }
        lexer_.next();
      } else if (c == '(') {
        lexer_.next();
        passed_paren = true;
        parens.push_back({lexer_.cursor(), false});
        brackets.push_back(')');
      } else if (c == '[') {
        brackets.push_back(']');
        lexer_.next();
      } else if (c == '{') {
        brackets.push_back('}');
        lexer_.next();
      } else if (c == ')' || c == ']' || c == '}') {
        if (brackets.empty() || brackets.back() != c) break;
        brackets.pop_back();
        lexer_.next();
        if (c == ')') {
          calculation_interpolation_[parens.back().inside] = parens.back().found;
          parens.pop_back();
        }
      } else {
        lexer_.next();
      }
    }
    // A walk from inside a parenthesis still open here would have stopped at the same place.
    for (const Paren& p : parens) calculation_interpolation_[p.inside] = p.found;
    if (passed_paren) calculation_interpolation_[saved] = found;
  }
  lexer_.set_cursor(saved);
  if (!found) return std::optional<AstExpr>();

  Interpolation text = TOVIN_TRY(parse_interpolated_declaration_value(false, false, true));
  return std::optional<AstExpr>(unquoted_string(text, lexer_.span_from(start)));
}

Result<Located<AstExpr>> ValueParser::parse_calculation_sum() {
  Located<AstExpr> sum = TOVIN_TRY(parse_calculation_product());
  while (true) {
    const uint32_t c = lexer_.peek();
    if (c != '+' && c != '-') break;
    if (!is_whitespace(lexer_.peek_previous()) || !is_whitespace(lexer_.peek_n(1))) {
      return error_here("\"+\" and \"-\" must be surrounded by whitespace in calculations.");
    }
    lexer_.next();
    TOVIN_TRY(whitespace());
    Located<AstExpr> right = TOVIN_TRY(parse_calculation_product());
    sum = combine(arena(), sum, c == '+' ? BinaryOp::Plus : BinaryOp::Minus, right);
  }
  return sum;
}

Result<Located<AstExpr>> ValueParser::parse_calculation_product() {
  Located<AstExpr> product = TOVIN_TRY(parse_calculation_value());
  while (true) {
    TOVIN_TRY(whitespace());
    const uint32_t c = lexer_.peek();
    if (c != '*' && c != '/') break;
    lexer_.next();
    TOVIN_TRY(whitespace());
    Located<AstExpr> right = TOVIN_TRY(parse_calculation_value());
    product = combine(arena(), product, c == '*' ? BinaryOp::Mul : BinaryOp::Div, right);
  }
  return product;
}

Result<Located<AstExpr>> ValueParser::parse_calculation_value() {
  auto guard = TOVIN_TRY(enter_nesting());
  const uint32_t c = lexer_.peek();
  if (c == '+' || c == '-' || c == '.' || is_ascii_digit(c)) return parse_number();
  if (c == '$') return parse_variable();
  if (c == '(') {
    const uint32_t start = lexer_.cursor();
    lexer_.next();
    std::optional<AstExpr> inner = TOVIN_TRY(try_calculation_interpolation(start));
    if (!inner) {
      TOVIN_TRY(whitespace());
      inner = TOVIN_TRY(parse_calculation_sum()).node;
    }
    TOVIN_TRY(whitespace());
    TOVIN_TRY(expect_char(')'));
    return Located<AstExpr>{expr(ParenExpr{*inner}), lexer_.span_from(start)};
  }
  if (looking_at_identifier()) {
    const uint32_t start = lexer_.cursor();
    std::string identifier = TOVIN_TRY(parse_identifier(false, false));
    if (scan_char('.')) {
      SourceSpan namespace_span = lexer_.span_from(start);
      Located<AstExpr> member = TOVIN_TRY(parse_namespaced_expression(
          Located<Identifier>{Identifier::from_string(std::move(identifier)), namespace_span}, start));
      if (is_plain_css()) {
        return SassError::from_text("Module namespaces aren't allowed in plain CSS.", lexer_.span_from(start));
      }
      return member;
    }
    if (lexer_.next_is('(')) {
      std::string lower = identifier;
      for (char& ch : lower) ch = static_cast<char>(ascii_to_lower(static_cast<unsigned char>(ch)));
      std::optional<Located<AstExpr>> calculation = TOVIN_TRY(parse_calculation(lower, start));
      if (calculation) return std::move(*calculation);
      if (lower == "if") {
        ArgumentInvocation args = TOVIN_TRY(parse_argument_invocation(false, false));
        return Located<AstExpr>{expr(Ternary{args}), lexer_.span_from(start)};
      }
      ArgumentInvocation args = TOVIN_TRY(parse_argument_invocation(false, false));
      SourceSpan span = lexer_.span_from(start);
      return Located<AstExpr>{expr(FunctionCallExpr{std::nullopt, Identifier::from_string(std::move(identifier)),
                                                    arena().make<ArgumentInvocation>(args), span}),
                              span};
    }
    return error_here("Expected \"(\" or \".\".");
  }
  return error_here("Expected number, variable, function, or calculation.");
}

}  // namespace tovin
