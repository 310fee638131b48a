#pragma once
// The expression parser of SCSS, the indented syntax and plain CSS.
//
// It reads operators, lists, operands, interpolation, argument invocations, calculations and
// raw declaration values. It owns the tree being built, the context flags and the nesting
// depth; the statement parser and the condition readers build on it.
//
// The tree is built in the arena of the stylesheet being parsed: records with expr(), lists
// from the scratch stacks of parse/scratch.h, interpolations with new_buffer(), so that a
// statement costs no heap allocation of its own.
//
// Every recursive construct (parentheses, brackets, unary and `not` chains, interpolation,
// calculation parentheses, blocks of statements) holds a NestingGuard from enter_nesting()
// while it reads its inside, so that hostile input ends in "Nesting too deep." and never in a
// stack overflow.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "ast/ast.h"
#include "error/result.h"
#include "source/source_span.h"
#include "lexer/lexer.h"
#include "parse/base.h"
#include "parse/expr/argument_memo.h"
#include "parse/expr/shared_literals.h"
#include "parse/name_cache.h"
#include "parse/parser_flags.h"
#include "parse/unit_names.h"
#include "parse/scratch.h"
#include "utils/function_ref.h"
#include "utils/rc.h"
#include "utils/stack_limit.h"

namespace tovin {

class ValueParser : public ParserBase {
 public:
  // A stop test of parse_expression: whether the expression ends at the cursor. It must not
  // move the cursor; it may fail.
  using StopTest = FunctionRef<Result<bool>()>;

  // The deepest nesting of recursive constructs a source may use. A count, so that the lean
  // readers, the memos and the full readers agree on where it is met; it fits the compile's
  // large stack in every build. On a smaller stack the stack's own floor (StackLimit) may come
  // first.
  static constexpr uint32_t kMaxNestingDepth = 1u << 14;

  // The flags start as ParserFlags::start_for(syntax).
  ValueParser(Lexer lexer, InputSyntax syntax);

  // Where the tree being parsed lives. Records read by a test from parse_expression and the
  // like stay valid while the parser lives; a statement parser hands the arena over with the
  // stylesheet and starts a new one.
  Arena& arena() { return sheet_->arena(); }
  ParserFlags& flags() { return flags_; }
  ParserFlags flags() const { return flags_; }

  // As ParserBase::exchange_lexer; also drops the position-keyed caches of the old text.
  Lexer exchange_lexer(Lexer other);

  // The lean paths read common plain constructs (identifiers, selectors, simple declaration
  // values) straight from the source bytes, and the caches of names, units and literals save
  // work, with the same result as the full readers; off, everything goes through the full
  // readers. They start as shortcuts_on(): on in the normal build, off in the reference
  // build. Tests set them either way to compare the two
  // (compiler/tests/parse/lean_paths_test.cpp, fuzz/lean_parse_fuzz.cpp).
  void set_lean_paths(bool on) { lean_paths_ = on; }

  // Off, the argument lists of calls are read afresh every time (see parse/expr/argument_memo.h),
  // which tests compare the memo with. The memo bounds work, so it is no shortcut and starts
  // on in every build.
  void set_argument_memo(bool on) { argument_memo_on_ = on; }
  // The expressions and argument lists read so far by the full readers, not counting lists
  // the memo gave: a measure of the work that tests bound.
  uint64_t readings() const { return readings_; }

  // ---- Nesting depth -------------------------------------------------------------------

  // One level of nesting, held while a recursive construct reads its inside.
  class [[nodiscard]] NestingGuard {
   public:
    NestingGuard(NestingGuard&& other) noexcept : depth_(std::exchange(other.depth_, nullptr)) {}
    NestingGuard& operator=(NestingGuard&&) = delete;
    ~NestingGuard() {
      if (depth_) --*depth_;
    }

   private:
    friend class ValueParser;
    explicit NestingGuard(uint32_t* depth) : depth_(depth) {}
    uint32_t* depth_;
  };

  // Enters one level: `auto guard = TOVIN_TRY(enter_nesting());`. Past kMaxNestingDepth, or
  // at the stack's floor, it fails with "Nesting too deep." at the current character.
  Result<NestingGuard> enter_nesting() {
    if (depth_ >= kMaxNestingDepth || StackLimit::reached()) [[unlikely]] {
      ++nesting_refusals_;
      return nesting_too_deep();
    }
    ++depth_;
    if (depth_ > peak_depth_) peak_depth_ = depth_;
    return NestingGuard(&depth_);
  }
  uint32_t nesting_depth() const { return depth_; }

  // ---- Expressions -----------------------------------------------------------------------

  // One expression. until, when given, ends the expression where it holds (and fails with
  // "Expected expression." when it holds at once); bracketed reads "[...]"; single_equals
  // makes a lone "=" the SingleEq operator.
  Result<Located<AstExpr>> parse_expression(StopTest until = {}, bool bracketed = false, bool single_equals = false);
  // parse_expression up to a comma (outside brackets).
  Result<Located<AstExpr>> parse_expression_until_comma(bool single_equals = false);
  // One operand.
  Result<Located<AstExpr>> parse_single_expression();
  // The expression of a declaration value made only of operands, spaces and commas (no
  // operator, parenthesis or comment) and followed by ";", "}" or the end, with the result
  // parse_expression() gives; none for any other value (the cursor and the tree are then as
  // they were) or where the lean paths are off. With argument set: one argument of a call,
  // operands and spaces followed by "," or ")", as parse_expression_until_comma() reads it.
  // With single_operand set, only a value that is one operand nesting nothing is read, so
  // that giving up costs that operand alone.
  std::optional<Located<AstExpr>> try_lean_value(bool argument = false, bool single_operand = false);
  // An expression of plain numbers and variables joined by "*", "%", "+" and comparisons (or
  // one such operand), with the result parse_expression() gives and the whitespace after it
  // read; none, with nothing consumed, for any other or where the lean paths are off. It
  // ends before a variable declaration's flags or end, or before a block's "{".
  enum class LeanArithmeticEnd : uint8_t { kDeclaration, kBlock };
  std::optional<Located<AstExpr>> try_lean_arithmetic(LeanArithmeticEnd end);

  // "#{" expression "}" as an interpolation of that one expression. In plain CSS it fails
  // with "Interpolation isn't allowed in plain CSS." once the expression has been read.
  Result<Interpolation> parse_single_interpolation();
  // An identifier that may hold #{...}.
  Result<Interpolation> parse_interpolated_identifier();

  // The parenthesised arguments of a call, if(), @include or @content. for_mixin turns the
  // SingleEq operator off; allow_empty_second_arg keeps the empty fallback of var(--a,).
  Result<ArgumentInvocation> parse_argument_invocation(bool for_mixin = false, bool allow_empty_second_arg = false);

  // A value read as almost raw text with interpolation (custom properties, special function
  // arguments, interpolated calculations, statement values).
  Result<Interpolation> parse_interpolated_declaration_value(bool allow_semicolon, bool allow_empty,
                                                             bool allow_colon);
  // Right after the word "url": a plain url(...) body as text ("url(" in lower case), or
  // none with the cursor restored when the body needs parsing.
  Result<std::optional<Interpolation>> try_url_contents();

  // A quoted string, with interpolation, spanning from its opening quote.
  Result<Located<StringExpr>> parse_quoted_string();

  // An identifier as a name, underscores read as hyphens: a plain one (see lean_scan.h) is
  // interned from its bytes, any other read by parse_identifier() first.
  Result<Identifier> parse_name();
  // The text parse_identifier() reads: a view of the source for a plain name, else a view of
  // `spelled`, which then holds it.
  Result<std::string_view> parse_identifier_text(std::string& spelled);
  // "$" and a name.
  Result<Identifier> parse_variable_name();
  // A name that must not be private.
  Result<Identifier> parse_public_identifier();
  // Consumes ch, else fails with "expected " + name + "." at the character before the cursor.
  Status expect_char_named(uint32_t ch, std::string_view name);

  // ---- Building the tree ---------------------------------------------------------------

  // A new buffer for an interpolation of this tree; it must end before the buffer it is made
  // in grows again.
  InterpolationBuffer new_buffer() { return InterpolationBuffer(arena(), scratch_.interpolation); }
  // A record stored in the tree.
  template <class R>
  AstExpr expr(const R& record) {
    return AstExpr::make(arena(), record);
  }
  // A number literal's record, shared with an equal literal stored before while lean_paths_
  // is on (see parse/expr/shared_literals.h), else a record of its own.
  AstExpr number_literal(double value, LiteralUnit unit) {
    if (lean_paths_) return shared_literals_.number(arena(), value, unit);
    return expr(NumberExpr{FuzzyFloat(value), unit});
  }
  // A colour literal's record, shared as number_literal() shares it.
  AstExpr color_literal(const ColorLiteral& color) {
    if (lean_paths_) return shared_literals_.color(arena(), color);
    return expr(color);
  }
  // The identifier of a function, namespace or variable name (Identifier::from_text()), from
  // the cache of names while lean_paths_ is on (see parse/name_cache.h).
  Identifier name_of(std::string_view text) { return lean_paths_ ? names_.lookup(text) : Identifier::from_text(text); }
  // For a new tree: no record of the old one is shared into it.
  void forget_shared_literals() { shared_literals_.forget_all(); }
  // An unquoted string expression of the text.
  AstExpr unquoted_string(const Interpolation& text, SourceSpan span) {
    return expr(StringLiteral{StringExpr{text, QuoteKind::None}, span});
  }
  // A copy of the text in the tree.
  std::string_view store_text(std::string_view text) { return arena().copy_text(text); }
  // Text of the source (a part of lexer().text()) for the tree: a view of the file's bytes
  // when the tree keeps that file, else a copy.
  std::string_view source_text(std::string_view text) { return sheet_->source_or_copy(text); }
  // An interpolation of one text part, that text.
  Interpolation plain_source_text(std::string_view text) {
    return Interpolation{InterpolationParts::single(InterpolationPart::text(arena(), source_text(text)))};
  }

  // ---- Speculative reads -----------------------------------------------------------------

  // A speculative read that fails is given back: the arena rolls back to where it began and
  // the operand memo forgets what the attempt added; unless the argument memo remembered a
  // list meanwhile, which keeps the attempt as it is.
  struct AttemptMark {
    Arena::Mark arena;
    size_t memo_entries;
    uint64_t memo_generation;
    ArgumentMemo::Mark arguments;
    SharedLiterals::Mark literals;
  };
  AttemptMark mark_attempt() const {
    return {sheet_->arena().mark(), memo_log_.size(), memo_generation_, argument_memo_.mark(), shared_literals_.mark()};
  }
  // Whether the memo holds entries added since the mark.
  bool memo_grew_since(const AttemptMark& mark) const;
  void drop_attempt(const AttemptMark& mark);

  // Keeps the operand memo (below) while a parenthesis or a supports condition is read.
  class MemoScope {
   public:
    explicit MemoScope(ValueParser& parser) : parser_(parser) { ++parser_.memo_scopes_; }
    ~MemoScope();
    MemoScope(const MemoScope&) = delete;
    MemoScope& operator=(const MemoScope&) = delete;

   private:
    ValueParser& parser_;
  };

 protected:
  // The lean paths are on, and no speculative operand read (a parenthesis, a supports
  // condition) is under way, whose memo they would bypass.
  bool lean_paths_allowed() const { return lean_paths_ && paren_depth_ == 0 && memo_scopes_ == 0; }
  // Where the lean value readers may read: lean paths allowed, outside plain CSS and
  // parentheses, and below the nesting limit, which a lean reading does not count.
  bool lean_values_allowed() const {
    return lean_paths_allowed() && !is_plain_css() && !flags_.in_parentheses() && depth_ < kMaxNestingDepth;
  }
  // The variable of "$" at start and a plain name (see lean_scan.h) up to name_end, as
  // parse_variable() reads it, the cursor left where it is.
  Located<AstExpr> plain_variable_between(uint32_t start, uint32_t name_end);

  ParserFlags flags_;
  UnitNames unit_names_;  // for read_plain_number()
  NameCache names_;       // for name_of() and the names the lean paths read from their bytes
  bool lean_value_active_ = false;  // a try_lean_value() is under way
  // The stylesheet whose arena the tree is built in, and the parser's scratch stacks.
  Rc<Stylesheet> sheet_;
  ParseScratch scratch_;

 private:
  struct ExprState;
  // Held while an expression is read: restores the enclosing expression's start, and drops
  // the calculation caches and the argument memo when the outermost expression ends (the next
  // one may be read from another lexer).
  class ExpressionScope {
   public:
    explicit ExpressionScope(ValueParser& parser) : p_(parser), saved_start_(parser.expression_start_) {
      ++p_.expression_depth_;
    }
    ~ExpressionScope() {
      p_.expression_start_ = saved_start_;
      if (--p_.expression_depth_ == 0) {
        if (!p_.failed_calculations_.empty()) p_.failed_calculations_.clear();
        if (!p_.calculation_interpolation_.empty()) p_.calculation_interpolation_.clear();
        if (p_.argument_memo_.live()) p_.argument_memo_.clear();
      }
    }
    ExpressionScope(const ExpressionScope&) = delete;
    ExpressionScope& operator=(const ExpressionScope&) = delete;

   private:
    ValueParser& p_;
    uint32_t saved_start_;
  };

  // "Nesting too deep." at the current character.
  ErrorPtr nesting_too_deep() const;

  // arguments.cpp: the reading of parse_argument_invocation(), which remembers it while the
  // argument memo is live.
  Result<ArgumentInvocation> parse_argument_invocation_in(bool for_mixin, bool allow_empty_second_arg);
  // Its lean path: a list of positional arguments that read_lean_argument() reads each of, as
  // the reading above would take them; none, with nothing consumed, for any other.
  std::optional<ArgumentInvocation> try_lean_arguments(bool allow_empty_second_arg);

  // expression.cpp
  std::optional<Result<Located<AstExpr>>> read_lean_operand(uint32_t c);
  std::optional<Located<AstExpr>> read_lean_identifier();
  // read_lean_identifier() of the name that ends at `end`, plain_identifier_end() at the cursor.
  std::optional<Located<AstExpr>> read_lean_identifier_to(uint32_t end);
  // A word operand: read_lean_identifier(), else a call read_plain_call() reads, else
  // parse_identifier_like().
  Result<Located<AstExpr>> read_lean_word();
  // read_lean_word() of the name that ends at `end`, plain_identifier_end() at the cursor.
  Result<Located<AstExpr>> read_lean_word_to(uint32_t end);
  // After a lean operand: when it is a number and "/" and a plain number follow at once, the
  // two as the full reader joins them, a division that may stay a slash (the only operator in
  // its space-list element). False where the full reader must read what follows the "/".
  // Inlined: it is asked after every lean operand; mostly no "/" follows.
  bool read_lean_slash(Located<AstExpr>& operand) { return lexer_.peek() != '/' || join_lean_slash(operand); }
  // read_lean_slash() at a "/".
  bool join_lean_slash(Located<AstExpr>& operand);
  // An argument of a call that is one number, variable, hex colour or plain identifier and
  // that a "," or ")" follows (whitespace between): what try_lean_value(true) makes of it,
  // without the list machinery set up; none, with nothing consumed, for anything else.
  std::optional<Located<AstExpr>> try_lean_argument();
  // Its reading at the cursor (whitespace read), with no check or mark of its own: none where
  // it gives up, having read and stored something (`stored`), which the caller gives back, or
  // nothing.
  std::optional<Located<AstExpr>> read_lean_argument(bool& stored);
  Result<Located<AstExpr>> parse_expression_in(StopTest until, bool bracketed, bool single_equals);
  Status add_single_expression(ExprState& s, Located<AstExpr> expr);
  Status add_operator(ExprState& s, BinaryOp op, SourceSpan op_span);
  Status resolve_one_operation(ExprState& s);
  Status resolve_operations(ExprState& s);
  Status resolve_space_expressions(ExprState& s);
  Status reset_state(ExprState& s);

  // single_expression.cpp
  Result<Located<AstExpr>> parse_paren_expression();
  Result<Located<AstExpr>> parse_paren_expression_in();
  Result<Located<AstExpr>> parse_bracketed_list();
  Result<Located<AstExpr>> parse_bracketed_list_in();
  Result<Located<AstExpr>> parse_unary_operation();
  Result<Located<AstExpr>> parse_identifier_like();
  Result<Located<AstExpr>> parse_identifier_like_in();
  // Its lean reading of a call by a plain name, from start to name_end (plain_identifier_end()
  // there), before "(", or a plain namespace and member: none, with nothing consumed, where
  // that reader reads the name otherwise.
  std::optional<Result<Located<AstExpr>>> read_plain_call(uint32_t start, uint32_t name_end);
  Result<Located<AstExpr>> parse_namespaced_expression(Located<Identifier> namespace_, uint32_t start);
  Result<std::optional<Located<AstExpr>>> try_special_function(std::string_view lower, uint32_t start);

  // literals.cpp
  Result<Located<AstExpr>> parse_variable();
  // Its lean reading of "$" at the cursor and a plain name (see lean_scan.h) up to name_end:
  // the name interned from its bytes, which the interner reads with "_" as "-".
  Located<AstExpr> plain_variable(uint32_t name_end);
  // interpolation.cpp: where "#{$name}" at `at`, a plain variable alone, ends (after its "}")
  // when the lean reading of parse_single_interpolation() takes it; `at` for any other text.
  uint32_t plain_variable_interpolation_end(uint32_t at) const;
  // That interpolation's one part, from `at` to its end; the cursor is left where it is.
  InterpolationPart plain_variable_interpolation_part(uint32_t at, uint32_t end);
  // declaration_value.cpp: the lean path of parse_interpolated_declaration_value(), for text
  // before such an interpolation that is written as it is and a value that ends right after
  // it; none, with nothing consumed, for any other.
  std::optional<Interpolation> read_plain_interpolated_value(bool allow_semicolon, bool allow_colon);
  Result<Located<AstExpr>> parse_parent_selector();
  Result<Located<AstExpr>> parse_quoted_string_expr();
  Result<Located<AstExpr>> parse_quoted_string_expr_in();
  Result<Located<AstExpr>> parse_hash_value();
  Result<Located<AstExpr>> parse_hash_value_in();
  Result<Located<AstExpr>> parse_hex_color(uint32_t start);
  // The colour of the n (3, 4, 6 or 8) hex digit values d, read from start to the cursor.
  Located<AstExpr> hex_color_from(uint32_t start, const uint32_t* d, uint32_t n);
  // The lean path of parse_hash_value_in(): a plain colour read in one scan; none, with
  // nothing consumed, otherwise.
  std::optional<Located<AstExpr>> read_plain_hex_color();
  Result<Located<AstExpr>> parse_important();
  Result<Located<AstExpr>> parse_number();
  // Its lean path: a plain number read in one scan; none, with nothing consumed, otherwise.
  std::optional<Located<AstExpr>> read_plain_number();
  Result<Located<AstExpr>> parse_unicode_range();

  // interpolation.cpp: the characters, escapes and interpolations that go on with an
  // identifier, added to it; whether what is at the cursor goes on with one; the identifier
  // that begins with `head`, already read, and goes on at the cursor.
  Status read_interpolated_identifier_rest(InterpolationBuffer& result);
  bool continues_interpolated_identifier() const;
  Result<Interpolation> finish_interpolated_identifier(const Interpolation& head);

  // calculation.cpp: a calculation, none for "not a calculation", or an error.
  Result<std::optional<Located<AstExpr>>> parse_calculation(std::string_view lower_name, uint32_t start);
  Result<ArenaList<AstExpr>> parse_calculation_arguments(std::optional<size_t> max_args, uint32_t start);
  Result<std::optional<AstExpr>> try_calculation_interpolation(uint32_t start);
  Result<Located<AstExpr>> parse_calculation_sum();
  Result<Located<AstExpr>> parse_calculation_product();
  Result<Located<AstExpr>> parse_calculation_value();

  // plain_css.cpp: the plain-CSS form of the identifier-like operand.
  Result<Located<AstExpr>> parse_plain_css_identifier_like();

  // Operand memo. The slash-form re-read of a parenthesised expression reads operands a
  // second time; nested, that would double the work at every level. Inside parentheses the
  // readers of nesting operands remember their result by (position, flags, reader), which
  // fully determines it as long as the nesting limit is not reached: an entry records how
  // deep its reading nested, and is not used where that would pass the limit. The memo lives
  // while the outermost parenthesis is read. A supports condition keeps it too, for its
  // parenthesised operands: each nested condition tries the rest of the text as a
  // declaration, which must not read the same parentheses again at every level. It bounds
  // work, so it is no shortcut and stays on in every build:
  // compiler/tests/parse/expression_parser_test.cpp (NestedReReadIsNotExponential) and
  // conditions_test.cpp (NestedOperationsAreReadOnce) show it.
  enum class MemoKind : uint8_t { Paren, Bracketed, IdentifierLike, QuotedString, HashValue };
  struct MemoEntry {
    Located<AstExpr> expr;
    uint32_t end;
    ParserFlags flags_after;
    uint32_t height;  // nesting levels the reading entered
  };
  using Reader = Result<Located<AstExpr>> (ValueParser::*)();
  Result<Located<AstExpr>> memoized(MemoKind kind, Reader read);
  uint64_t memo_key(uint32_t kind) const;
  void clear_memo();

  uint32_t depth_ = 0;
  // The deepest nesting entered since the innermost memoized reading began.
  uint32_t peak_depth_ = 0;
  // How often enter_nesting() has refused a level: a reading during which it grew may have
  // taken another way (or failed) for the depth it began at.
  uint32_t nesting_refusals_ = 0;

  // Where the operands of the innermost expression being read begin ("Expected expression."
  // spans from here).
  uint32_t expression_start_ = 0;
  // Parenthesised expressions being read.
  uint32_t paren_depth_ = 0;
  // Parentheses and supports conditions being read; the memo lives while it is above 0.
  uint32_t memo_scopes_ = 0;
  std::unordered_map<uint64_t, MemoEntry> operand_memo_;
  // The memo's keys in the order they were added, and how often it was cleared, so that a
  // dropped attempt can take back its entries.
  std::vector<uint64_t> memo_log_;
  uint64_t memo_generation_ = 0;
  // (position, flags) of min()/max() whose calculation reading failed, so that a fallback
  // re-read does not try them again: nested, each level would double the work. A memo that
  // bounds work, on in every build (calculation_parser_test.cpp,
  // NestedMinMaxFallbackIsPolynomial).
  std::unordered_set<uint64_t> failed_calculations_;
  // Argument lists of calls, by position, once a min()/max() may read them again: a memo that
  // bounds work (see parse/expr/argument_memo.h), on in every build.
  ArgumentMemo argument_memo_;
  SharedLiterals shared_literals_;
  bool argument_memo_on_ = true;
  uint64_t readings_ = 0;
  // Whether the calculation arguments that start at a position (after a "(") hold top-level
  // interpolation, as found by the look-ahead of an enclosing calculation, so that nested
  // calculations do not scan the same text again: nested, each level would scan the rest of
  // the text, quadratic in all. A memo that bounds work, on in every build
  // (calculation_parser_test.cpp, DeepNestingFailsCleanly).
  std::unordered_map<uint32_t, bool> calculation_interpolation_;
  // Expressions being read; the calculation cache is dropped when the outermost ends.
  uint32_t expression_depth_ = 0;
};

}  // namespace tovin
