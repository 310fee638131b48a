// Operands: the dispatch, parenthesised expressions, lists and maps, unary operations,
// identifier-like operands (function calls, if(), not, literals, colour names, special
// functions) and namespaced members.
//
// One shortcut: read_plain_call(), the lean reading of a call by a plain name (or a plain
// namespace and member) beside parse_identifier_like_in()'s reading of the identifier, its
// special names and its arguments. It applies while lean_paths_ is on (shortcuts_on(), or the
// tests' set_lean_paths()) to a name that starts with a letter right before "(" (or ".name(")
// and names nothing read otherwise; for any other it gives none with nothing consumed and the
// full reading goes on. Compared by compiler/tests/parse/lean_paths_test.cpp
// (CallsByNameMatchTheFullReaders), fuzz/lean_parse_fuzz.cpp and the differential test
// (compiler/tests/differential/). The operand memo of memoized() bounds work and is no
// shortcut (see value_parser.h).
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include <unicode/uchar.h>

#include "error/sass_error.h"
#include "parse/lean_scan.h"
#include "parse/names.h"
#include "parse/expr/value_parser.h"
#include "value/color_names.h"

namespace tovin {

namespace {

// "not", "null", "true" or "false": words the identifier reader takes as an operator or a
// literal before it would read a namespace. Told by length first, as most names are none.
bool is_operator_or_literal_word(std::string_view name) {
  const char* p = name.data();
  switch (name.size()) {
    case 3: return std::memcmp(p, "not", 3) == 0;
    case 4: return std::memcmp(p, "null", 4) == 0 || std::memcmp(p, "true", 4) == 0;
    case 5: return std::memcmp(p, "false", 5) == 0;
    default: return false;
  }
}

}  // namespace

uint64_t ValueParser::memo_key(uint32_t kind) const {
  return (uint64_t{lexer_.cursor()} << 32) | (uint64_t{flags_.bits()} << 8) | kind;
}

Result<Located<AstExpr>> ValueParser::memoized(MemoKind kind, Reader read) {
  // Outside parentheses nothing is read twice, and in a supports condition only parentheses.
  const bool nesting_operand = kind == MemoKind::Paren || kind == MemoKind::Bracketed;
  if (paren_depth_ == 0 && !(memo_scopes_ > 0 && nesting_operand)) return (this->*read)();
  const uint64_t key = memo_key(static_cast<uint32_t>(kind));
  if (auto it = operand_memo_.find(key); it != operand_memo_.end() && depth_ + it->second.height <= kMaxNestingDepth) {
    lexer_.set_cursor(it->second.end);
    flags_ = it->second.flags_after;
    return it->second.expr;
  }
  const uint32_t start_depth = depth_;
  const uint32_t outer_peak = std::exchange(peak_depth_, depth_);
  Result<Located<AstExpr>> result = (this->*read)();
  const uint32_t height = peak_depth_ - start_depth;
  peak_depth_ = std::max(outer_peak, peak_depth_);
  if (!result.ok()) return result;
  if (memo_scopes_ > 0 && operand_memo_.emplace(key, MemoEntry{result.value(), lexer_.cursor(), flags_, height}).second) {
    memo_log_.push_back(key);
  }
  return result;
}

Result<Located<AstExpr>> ValueParser::parse_single_expression() {
  const uint32_t c = lexer_.peek();
  switch (c) {
    case '!':
      return parse_important();
    case '"':
    case '\'':
      return parse_quoted_string_expr();
    case '#':
      return parse_hash_value();
    case '$':
      return parse_variable();
    case '&':
      return parse_parent_selector();
    case '(':
      return parse_paren_expression();
    case '+': {
      uint32_t after = lexer_.peek_n(1);
      if (after == '.' || is_ascii_digit(after)) return parse_number();
      return parse_unary_operation();
    }
    case '/':
      return parse_unary_operation();
    case '-': {
      uint32_t after = lexer_.peek_n(1);
      if (after == '.' || is_ascii_digit(after)) return parse_number();
      if (looking_at_interpolated_identifier()) return parse_identifier_like();
      return parse_unary_operation();
    }
    case '.':
      return parse_number();
    case 'u':
    case 'U':
      if (lexer_.peek_n(1) == '+') return parse_unicode_range();
      return parse_identifier_like();
    case '[':
      return parse_bracketed_list();
    default:
      if (is_ascii_digit(c)) return parse_number();
      if (is_ascii_letter(c) || c == '\\' || c == '_' || (c >= 0x80 && c != kEndOfInput)) {
        return parse_identifier_like();
      }
      return SassError::from_text("Expected expression.", lexer_.span_from(expression_start_));
  }
}

Result<Located<AstExpr>> ValueParser::parse_bracketed_list() {
  return memoized(MemoKind::Bracketed, &ValueParser::parse_bracketed_list_in);
}

Result<Located<AstExpr>> ValueParser::parse_bracketed_list_in() { return parse_expression({}, true, false); }

// ---- Parentheses ----------------------------------------------------------------------

Result<Located<AstExpr>> ValueParser::parse_paren_expression() {
  if (is_plain_css()) return error_here("Parentheses aren't allowed in plain CSS.");
  return memoized(MemoKind::Paren, &ValueParser::parse_paren_expression_in);
}

Result<Located<AstExpr>> ValueParser::parse_paren_expression_in() {
  // The memos live while some parenthesis is being read.
  struct ParenScope {
    ValueParser& p;
    MemoScope memo;
    explicit ParenScope(ValueParser& parser) : p(parser), memo(parser) { ++p.paren_depth_; }
    ~ParenScope() { --p.paren_depth_; }
  } paren_scope(*this);

  const uint32_t start = lexer_.cursor();
  const bool was_in_parentheses = flags_.in_parentheses();
  auto restore = [&] { flags_.set(ParserFlags::kInParentheses, was_in_parentheses); };
  flags_.set(ParserFlags::kInParentheses);
  TOVIN_TRY(expect_char('('));
  TOVIN_TRY(whitespace());

  if (!looking_at_expression()) {
    TOVIN_TRY(expect_char(')'));
    restore();
    return Located<AstExpr>{expr(ListExpr{{}, ListSeparator::Undecided, Brackets::None}), lexer_.span_from(start)};
  }

  Located<AstExpr> first = TOVIN_TRY(parse_expression_until_comma(false));
  if (scan_char(':')) {
    // A map. The values and all later keys are read with the flag as it was outside.
    TOVIN_TRY(whitespace());
    restore();
    ScratchList<std::pair<Located<AstExpr>, AstExpr>> entries(scratch_.map_entries);
    Located<AstExpr> value = TOVIN_TRY(parse_expression_until_comma(false));
    entries.push_back({first, value.node});
    while (scan_char(',')) {
      TOVIN_TRY(whitespace());
      if (!looking_at_expression()) break;
      Located<AstExpr> key = TOVIN_TRY(parse_expression_until_comma(false));
      TOVIN_TRY(expect_char(':'));
      TOVIN_TRY(whitespace());
      Located<AstExpr> v = TOVIN_TRY(parse_expression_until_comma(false));
      entries.push_back({key, v.node});
    }
    TOVIN_TRY(expect_char(')'));
    return Located<AstExpr>{expr(AstSassMap{entries.finish(arena())}), lexer_.span_from(start)};
  }

  if (scan_char(',')) {
    TOVIN_TRY(whitespace());
    ScratchList<Located<AstExpr>> elems(scratch_.elements);
    elems.push_back(first);
    while (looking_at_expression()) {
      elems.push_back(TOVIN_TRY(parse_expression_until_comma(false)));
      if (!scan_char(',')) break;
      TOVIN_TRY(whitespace());
    }
    TOVIN_TRY(expect_char(')'));
    restore();
    return Located<AstExpr>{expr(ListExpr{elems.finish(arena()), ListSeparator::Comma, Brackets::None}),
                            lexer_.span_from(start)};
  }

  TOVIN_TRY(expect_char(')'));
  restore();
  SourceSpan span = first.span;
  return Located<AstExpr>{expr(ParenExpr{first.node}), span};
}

// ---- Unary operations -----------------------------------------------------------------

Result<Located<AstExpr>> ValueParser::parse_unary_operation() {
  auto guard = TOVIN_TRY(enter_nesting());
  const uint32_t start = lexer_.cursor();
  const SourceSpan op_span = lexer_.current_span();
  UnaryOp op;
  switch (lexer_.peek()) {
    case '+':
      op = UnaryOp::Plus;
      break;
    case '-':
      op = UnaryOp::Neg;
      break;
    case '/':
      op = UnaryOp::Div;
      break;
    default:
      return error_here("Expected unary operator.");
  }
  lexer_.next();
  if (is_plain_css() && op != UnaryOp::Div) {
    return SassError::from_text("Operators aren't allowed in plain CSS.", op_span);
  }
  TOVIN_TRY(whitespace());
  Located<AstExpr> operand = TOVIN_TRY(parse_single_expression());
  SourceSpan span = lexer_.span_from(start);
  return Located<AstExpr>{expr(UnaryOpExpr{op, operand.node, span}), span};
}

// ---- Identifier-like operands ---------------------------------------------------------

namespace {

// A name that, ASCII case ignored, is "if", "not" or a special function or calculation: one
// whose "(" the reader below may read other than as a call's arguments.
bool may_name_special_call(std::string_view name) {
  switch (name.size()) {
    case 2: return equals_ignoring_ascii_case(name, "if");
    case 3:
      return equals_ignoring_ascii_case(name, "not") || equals_ignoring_ascii_case(name, "min") ||
             equals_ignoring_ascii_case(name, "max") || equals_ignoring_ascii_case(name, "url");
    case 4: return equals_ignoring_ascii_case(name, "calc");
    case 5: return equals_ignoring_ascii_case(name, "clamp");
    case 6: return equals_ignoring_ascii_case(name, "progid");
    case 7: return equals_ignoring_ascii_case(name, "element");
    case 10: return equals_ignoring_ascii_case(name, "expression");
    default: return false;
  }
}

// Whether the name is, ASCII case ignored, that of a calculation; if so its lower case is
// written to `lower` (as long as the name).
bool lower_ascii_calculation_name(std::string_view name, char* lower) {
  for (size_t i = 0; i < name.size(); ++i) lower[i] = static_cast<char>(ascii_to_lower(static_cast<unsigned char>(name[i])));
  const std::string_view folded(lower, name.size());
  return folded == "calc" || folded == "clamp" || folded == "min" || folded == "max";
}

}  // namespace

Result<Located<AstExpr>> ValueParser::parse_identifier_like() {
  return memoized(MemoKind::IdentifierLike, &ValueParser::parse_identifier_like_in);
}

Result<Located<AstExpr>> ValueParser::parse_identifier_like_in() {
  if (is_plain_css()) return parse_plain_css_identifier_like();
  const uint32_t start = lexer_.cursor();
  if (lean_paths_) {
    if (std::optional<Result<Located<AstExpr>>> call = read_plain_call(start, plain_identifier_end(lexer_.text(), start))) {
      return std::move(*call);
    }
  }
  Interpolation identifier = TOVIN_TRY(parse_interpolated_identifier());
  const SourceSpan identifier_span = lexer_.span_from(start);
  // A view of the identifier's text in the tree.
  const std::optional<std::string_view> plain = identifier.as_plain();
  // The lower-case text; short names (nearly all) are folded on the stack.
  char short_lower[32];
  std::string long_lower;
  std::string_view lower;
  if (plain) {
    char* out = short_lower;
    if (plain->size() > sizeof short_lower) {
      long_lower.resize(plain->size());
      out = long_lower.data();
    }
    for (size_t i = 0; i < plain->size(); ++i) {
      out[i] = static_cast<char>(ascii_to_lower(static_cast<unsigned char>((*plain)[i])));
    }
    lower = std::string_view(out, plain->size());
  }

  if (plain == "if" && lexer_.next_is('(')) {
    ArgumentInvocation args = TOVIN_TRY(parse_argument_invocation(false, false));
    SourceSpan span = args.span;
    return Located<AstExpr>{expr(Ternary{args}), span};
  }
  if (plain == "not") {
    auto guard = TOVIN_TRY(enter_nesting());
    TOVIN_TRY(whitespace());
    Located<AstExpr> operand = TOVIN_TRY(parse_single_expression());
    SourceSpan span = lexer_.span_from(start);
    return Located<AstExpr>{expr(UnaryOpExpr{UnaryOp::Not, operand.node, span}), span};
  }

  if (plain && !lexer_.next_is('(')) {
    if (*plain == "null") return Located<AstExpr>{AstExpr(NullExpr{}), lexer_.span_from(start)};
    if (*plain == "true") return Located<AstExpr>{AstExpr(TrueExpr{}), lexer_.span_from(start)};
    if (*plain == "false") return Located<AstExpr>{AstExpr(FalseExpr{}), lexer_.span_from(start)};
    if (std::optional<RgbaBytes> named = lookup_color_name_folded(*plain)) {
      ColorLiteral color{named->r, named->g, named->b, named->a, /*is_name=*/true, *plain};
      return Located<AstExpr>{color_literal(color), lexer_.span_from(start)};
    }
  }

  if (plain) {
    std::optional<Located<AstExpr>> special = TOVIN_TRY(try_special_function(lower, start));
    if (special) return std::move(*special);
  }

  if (lexer_.next_is('(')) {
    if (plain) {
      ArgumentInvocation args = TOVIN_TRY(parse_argument_invocation(false, lower == "var"));
      return Located<AstExpr>{expr(FunctionCallExpr{std::nullopt, name_of(*plain),
                                                    arena().make<ArgumentInvocation>(args), lexer_.span_from(start)}),
                              lexer_.span_from(start)};
    }
    ArgumentInvocation args = TOVIN_TRY(parse_argument_invocation(false, false));
    SourceSpan span = lexer_.span_from(start);
    return Located<AstExpr>{expr(InterpolatedFunction{identifier, args, span}), span};
  }

  if (lexer_.next_is('.') && lexer_.peek_n(1) != '.') {
    lexer_.next();
    if (!plain) return SassError::from_text("Interpolation isn't allowed in namespaces.", identifier_span);
    return parse_namespaced_expression(Located<Identifier>{name_of(*plain), identifier_span}, start);
  }

  SourceSpan span = lexer_.span_from(start);
  return Located<AstExpr>{unquoted_string(identifier, span), span};
}

std::optional<Result<Located<AstExpr>>> ValueParser::read_plain_call(uint32_t start, uint32_t name_end) {
  const std::string_view text = lexer_.text();
  if (name_end == start || name_end >= text.size() || !is_ascii_letter(static_cast<unsigned char>(text[start]))) {
    return std::nullopt;
  }
  const std::string_view name = text.substr(start, name_end - start);
  if (text[name_end] == '(') {
    // A plain name that starts with a letter, right before a "(", and names nothing special
    // is a call: read as parse_identifier_like_in() reads it in full, without the identifier's
    // record and the special-name tests. calc(), clamp(), min() and max(), in any case, are
    // calculations, and a min() or max() that is none is a plain call: as its special-function
    // reader takes them.
    char lower[5];
    const bool calculation = name.size() <= sizeof lower && lower_ascii_calculation_name(name, lower);
    if (calculation) {
      lexer_.set_cursor(name_end);
      Result<std::optional<Located<AstExpr>>> read = parse_calculation(std::string_view(lower, name.size()), start);
      if (!read.ok()) return std::move(read).take_error();
      if (read.value()) return *read.value();
    }
    if (!calculation && may_name_special_call(name)) return std::nullopt;
    lexer_.set_cursor(name_end);
    Result<ArgumentInvocation> args = parse_argument_invocation(false, equals_ignoring_ascii_case(name, "var"));
    if (!args.ok()) return std::move(args).take_error();
    // From the name's first letter to the ")".
    const SourceSpan span = lexer_.plain_span_between(start, lexer_.cursor());
    return Located<AstExpr>{
        expr(FunctionCallExpr{std::nullopt, names_.lookup(name), arena().make<ArgumentInvocation>(args.value()), span}),
        span};
  }
  // A namespaced call, "ns.name(", both plain and starting with a letter (so the member is
  // public), where the namespace is no word read as an operand of its own: read as
  // parse_namespaced_expression() reads it.
  if (text[name_end] != '.' || name_end + 1 >= text.size() ||
      !is_ascii_letter(static_cast<unsigned char>(text[name_end + 1]))) {
    return std::nullopt;
  }
  const uint32_t member_end = plain_identifier_end(text, name_end + 1);
  if (member_end >= text.size() || text[member_end] != '(' || is_operator_or_literal_word(name) ||
      lookup_color_name_folded(name)) {
    return std::nullopt;
  }
  const Located<Identifier> namespace_{names_.lookup(name), lexer_.plain_span_between(start, name_end)};
  const Identifier member = names_.lookup(text.substr(name_end + 1, member_end - name_end - 1));
  lexer_.set_cursor(member_end);
  Result<ArgumentInvocation> args = parse_argument_invocation(false, false);
  if (!args.ok()) return std::move(args).take_error();
  const SourceSpan span = lexer_.plain_span_between(start, lexer_.cursor());
  return Located<AstExpr>{expr(FunctionCallExpr{namespace_, member, arena().make<ArgumentInvocation>(args.value()), span}),
                          span};
}

Result<Located<AstExpr>> ValueParser::parse_namespaced_expression(Located<Identifier> namespace_, uint32_t start) {
  if (lexer_.next_is('$')) {
    const uint32_t name_start = lexer_.cursor();
    const Identifier name = TOVIN_TRY(parse_variable_name());
    if (is_private_member_name(name.as_str())) {
      return SassError::from_text("Private members can't be accessed from outside their modules.",
                                  lexer_.span_from(start));
    }
    Located<Identifier> located_name{name, lexer_.span_from(name_start)};
    return Located<AstExpr>{expr(VariableExpr{located_name, namespace_}), lexer_.span_from(start)};
  }
  const Identifier name = TOVIN_TRY(parse_public_identifier());
  ArgumentInvocation args = TOVIN_TRY(parse_argument_invocation(false, false));
  SourceSpan span = lexer_.span_from(start);
  return Located<AstExpr>{expr(FunctionCallExpr{namespace_, name,
                                                arena().make<ArgumentInvocation>(args), span}),
                          span};
}

// ---- Special functions ----------------------------------------------------------------

Result<std::optional<Located<AstExpr>>> ValueParser::try_special_function(std::string_view lower, uint32_t start) {
  if (lexer_.next_is('(')) {
    std::optional<Located<AstExpr>> calculation = TOVIN_TRY(parse_calculation(lower, start));
    if (calculation) return calculation;
  }

  const std::string_view name = strip_vendor_prefix(lower);
  if (name != "calc" && name != "element" && name != "expression" && name != "progid" && name != "url") {
    return std::optional<Located<AstExpr>>();
  }
  InterpolationBuffer text = new_buffer();
  if (name == "calc" || name == "element" || name == "expression") {
    if (!scan_char('(')) return std::optional<Located<AstExpr>>();
    text.add_string(lower);
    text.add_char('(');
  } else if (name == "progid") {
    if (!scan_char(':')) return std::optional<Located<AstExpr>>();
    text.add_string(lower);
    text.add_char(':');
    while (true) {
      uint32_t c = lexer_.peek();
      if (c == '.' || (c != kEndOfInput && u_isUAlphabetic(static_cast<UChar32>(c)))) {
        text.add_char(lexer_.next());
      } else {
        break;
      }
    }
    TOVIN_TRY(expect_char('('));
    text.add_char('(');
  } else if (name == "url") {
    std::optional<Interpolation> contents = TOVIN_TRY(try_url_contents());
    if (!contents) return std::optional<Located<AstExpr>>();
    SourceSpan span = lexer_.span_from(start);
    return std::optional<Located<AstExpr>>(Located<AstExpr>{unquoted_string(*contents, span), span});
  } else {
    return std::optional<Located<AstExpr>>();
  }

  text.add_interpolation(TOVIN_TRY(parse_interpolated_declaration_value(false, true, true)));
  TOVIN_TRY(expect_char(')'));
  text.add_char(')');
  SourceSpan span = lexer_.span_from(start);
  return std::optional<Located<AstExpr>>(Located<AstExpr>{unquoted_string(text.finish(), span), span});
}

}  // namespace tovin
