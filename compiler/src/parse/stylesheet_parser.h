#pragma once
// The parser of one source text: statements and expressions of SCSS, the indented syntax and
// plain CSS. It is one class; where the syntaxes differ, methods test syntax(). Its methods
// live in several files by topic:
//
//   parse/stylesheet_parser.cpp          construction, nesting depth, shared small helpers
//   parse/stylesheet.cpp                 parse_stylesheet, the top level, variable
//                                        declarations, comments
//   parse/statements/*.cpp               statement dispatch, at-rules, style rules,
//                                        declarations and children
//   parse/value/expression.cpp           parse_expression: operators, lists, precedence
//   parse/value/single_expression.cpp    operands: dispatch, parentheses and maps, unary
//                                        operations, identifier-like operands, namespaces
//   parse/value/literals.cpp             numbers, quoted strings, colours, !important,
//                                        unicode ranges, variables
//   parse/value/interpolation.cpp        #{...} and interpolated identifiers
//   parse/value/arguments.cpp            argument invocations
//   parse/value/calculation.cpp          calc(), min(), max(), clamp()
//   parse/value/declaration_value.cpp    raw declaration values, url contents, special
//                                        functions
//   parse/value/plain_css.cpp            plain-CSS function calls
//
// Every recursive construct (parentheses, brackets, unary and `not` chains, interpolation,
// calculation parentheses, blocks of statements) holds a NestingGuard from enter_nesting()
// while it reads its inside, so that hostile input ends in "Nesting too deep." and never in a
// stack overflow.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "ast/ast.h"
#include "error/result.h"
#include "error/source_span.h"
#include "lexer/lexer.h"
#include "parse/base.h"
#include "parse/parser_flags.h"

namespace tovin {

struct CompileOptions;

class StylesheetParser : public ParserBase {
 public:
  // A stop test of parse_expression: whether the expression ends at the cursor. It must not
  // move the cursor; it may fail.
  using StopTest = std::function<Result<bool>()>;

  // The deepest nesting of recursive constructs a source may use.
  static constexpr uint32_t kMaxNestingDepth = 256;

  // options may be null where no file system is needed (tests, re-parsers). start_span is
  // the empty span at the start of the source. The flags start as ParserFlags::start_for.
  StylesheetParser(Lexer lexer, InputSyntax syntax, std::string path, const CompileOptions* options,
                   SourceSpan start_span);

  const std::string& path() const { return path_; }
  const CompileOptions* options() const { return options_; }
  SourceSpan start_span() const { return start_span_; }
  ParserFlags& flags() { return flags_; }
  ParserFlags flags() const { return flags_; }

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
    friend class StylesheetParser;
    explicit NestingGuard(uint32_t* depth) : depth_(depth) {}
    uint32_t* depth_;
  };

  // Enters one level: `auto guard = TOVIN_TRY(enter_nesting());`. Past kMaxNestingDepth it
  // fails with "Nesting too deep." at the current character.
  Result<NestingGuard> enter_nesting();
  uint32_t nesting_depth() const { return depth_; }

  // ---- Expressions (parse/value/*.cpp) -----------------------------------------------

  // One expression. until, when given, ends the expression where it holds (and fails with
  // "Expected expression." when it holds at once); bracketed reads "[...]"; single_equals
  // makes a lone "=" the SingleEq operator.
  Result<Located<AstExpr>> parse_expression(const StopTest& until = {}, bool bracketed = false,
                                            bool single_equals = false);
  // parse_expression up to a comma (outside brackets).
  Result<Located<AstExpr>> parse_expression_until_comma(bool single_equals = false);
  // One operand.
  Result<Located<AstExpr>> parse_single_expression();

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

  // "$" and a name with underscores turned into hyphens.
  Result<std::string> parse_variable_name();
  // An identifier with underscores turned into hyphens that must not be private.
  Result<std::string> parse_public_identifier();
  // Consumes ch, else fails with "expected " + name + "." at the character before the cursor.
  Status expect_char_named(uint32_t ch, std::string_view name);

 private:
  // ---- Expression internals (parse/value/*.cpp) --------------------------------------
  struct ExprState;

  // expression.cpp
  Result<Located<AstExpr>> parse_expression_in(const StopTest& until, bool bracketed, bool single_equals);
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
  Result<Located<AstExpr>> parse_unary_operation();
  Result<Located<AstExpr>> parse_identifier_like();
  Result<Located<AstExpr>> parse_identifier_like_in();
  Result<Located<AstExpr>> parse_namespaced_expression(Located<Identifier> namespace_, uint32_t start);
  Result<std::optional<Located<AstExpr>>> try_special_function(std::string_view lower, uint32_t start);

  // literals.cpp
  Result<Located<AstExpr>> parse_variable();
  Result<Located<AstExpr>> parse_parent_selector();
  Result<Located<AstExpr>> parse_quoted_string_expr();
  Result<Located<AstExpr>> parse_hash_value();
  Result<Located<AstExpr>> parse_hex_color(uint32_t start);
  Result<Located<AstExpr>> parse_important();
  Result<Located<AstExpr>> parse_number();
  Result<Located<AstExpr>> parse_unicode_range();

  // calculation.cpp: a calculation, none for "not a calculation", or an error.
  Result<std::optional<Located<AstExpr>>> parse_calculation(std::string_view lower_name, uint32_t start);
  Result<std::vector<AstExpr>> parse_calculation_arguments(std::optional<size_t> max_args, uint32_t start);
  Result<std::optional<AstExpr>> try_calculation_interpolation(uint32_t start);
  Result<Located<AstExpr>> parse_calculation_sum();
  Result<Located<AstExpr>> parse_calculation_product();
  Result<Located<AstExpr>> parse_calculation_value();

  // plain_css.cpp: the plain-CSS form of the identifier-like operand.
  Result<Located<AstExpr>> parse_plain_css_identifier_like();

  // Operand memo. The slash-form re-read of a parenthesised expression reads operands a
  // second time; nested, that would double the work at every level. Inside parentheses the
  // readers of nesting operands remember their result by (position, flags, reader), which
  // fully determines it; the memo lives while the outermost parenthesis is read.
  enum class MemoKind : uint8_t { Paren, Bracketed, IdentifierLike, QuotedString, HashValue };
  struct MemoEntry {
    Located<AstExpr> expr;
    uint32_t end;
    ParserFlags flags_after;
  };
  template <class F>
  Result<Located<AstExpr>> memoized(MemoKind kind, F&& read);
  uint64_t memo_key(uint32_t kind) const;

  // ---- State ---------------------------------------------------------------------------
  std::string path_;
  const CompileOptions* options_ = nullptr;
  SourceSpan start_span_;
  ParserFlags flags_;
  uint32_t depth_ = 0;

  // Where the operands of the innermost expression being read begin ("Expected expression."
  // spans from here).
  uint32_t expression_start_ = 0;
  // Parenthesised expressions being read; the memos live while it is above 0.
  uint32_t paren_depth_ = 0;
  std::unordered_map<uint64_t, MemoEntry> operand_memo_;
  // (position, flags) of min()/max() whose calculation reading failed, so that a fallback
  // re-read does not try them again.
  std::unordered_set<uint64_t> failed_calculations_;
  // Expressions being read; the calculation cache is dropped when the outermost ends.
  uint32_t expression_depth_ = 0;
};

}  // namespace tovin
