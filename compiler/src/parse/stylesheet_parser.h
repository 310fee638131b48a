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
//   parse/value/plain_css_functions.*    the Sass function names plain CSS refuses
//   ast/string_expr.cpp                  StringExpr::append_as_interpolation (string
//                                        literals back to source text)
//
// The tree is built in the arena of the stylesheet being parsed: records with AstExpr::make
// and AstStmt::make, lists from the scratch stacks of parse/scratch.h, interpolations with
// InterpolationBuffer, so that a statement costs no heap allocation of its own.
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
#include <variant>
#include <vector>

#include "ast/ast.h"
#include "error/result.h"
#include "error/source_span.h"
#include "lexer/lexer.h"
#include "parse/base.h"
#include "parse/parser_flags.h"
#include "parse/scratch.h"
#include "utils/rc.h"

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
  // Where the tree being parsed lives. Records read by a test from parse_expression and the
  // like stay valid while the parser lives; parse_stylesheet hands the arena over with the
  // stylesheet and starts a new one.
  Arena& arena() { return sheet_->arena(); }
  const CompileOptions* options() const { return options_; }
  SourceSpan start_span() const { return start_span_; }
  ParserFlags& flags() { return flags_; }
  ParserFlags flags() const { return flags_; }

  // As ParserBase::exchange_lexer; also drops the position-keyed caches of the old text.
  Lexer exchange_lexer(Lexer other);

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

  // ---- Conditions (parse/conditions/*.cpp) --------------------------------------------
  // @supports conditions, @media query lists and the modifiers of plain-CSS imports. Each
  // parenthesised level holds a NestingGuard.

  // supports.cpp: parse_supports_condition (declared with the statements below: a whole
  // condition, `not` and one condition or conditions joined by one of `and`/`or`), and:
  // one condition in parentheses, a function-style condition or a lone interpolation.
  Result<AstSupportsCondition> parse_supports_condition_in_parens();
  // After a lone interpolation inside parentheses: an `and`/`or` chain starting with it, or
  // none (cursor restored) when no operator word follows.
  Result<std::optional<AstSupportsCondition>> try_supports_operation(const Located<AstExpr>& interpolation);
  // The condition as a record of the tree, for a condition nested in another.
  const AstSupportsCondition* store(const AstSupportsCondition& condition) {
    return arena().make<AstSupportsCondition>(condition);
  }
  // The value after the colon of `(name: value)`; start is the position of the "(".
  Result<AstExpr> parse_supports_declaration_value(const AstExpr& name, uint32_t start);

  // media.cpp: parse_media_query_list (declared with the statements below: a comma-separated
  // media query list as normalised text with expression parts, stopping before the first
  // character that cannot continue a query), and its parts:
  Status parse_media_query(InterpolationBuffer& buffer);
  Status parse_media_in_parens(InterpolationBuffer& buffer);
  // A condition in parentheses, optionally followed by an `and` or `or` sequence.
  Status parse_media_in_parens_and_logic(InterpolationBuffer& buffer);
  // Conditions joined by the operator word `op` ("and" or "or").
  Status parse_media_logic_sequence(InterpolationBuffer& buffer, std::string_view op);
  Status parse_media_or_interp(InterpolationBuffer& buffer);
  // At least one whitespace character or comment, then all of them; else "Expected
  // whitespace.".
  Status expect_whitespace();
  // parse_expression stopping before "<", ">" or a single "=".
  Result<Located<AstExpr>> parse_expression_until_comparison();

  // import_modifiers.cpp: the modifiers after a plain-CSS import URL, none when neither an
  // identifier nor "(" follows.
  Result<std::optional<Interpolation>> parse_import_modifiers();
  // The condition inside `supports(`.
  Result<AstSupportsCondition> parse_import_supports_condition();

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

  // A new buffer for an interpolation of this tree; it must end before the buffer it is made
  // in grows again.
  InterpolationBuffer new_buffer() { return InterpolationBuffer(arena(), scratch_.interpolation); }
  // A record stored in the tree.
  template <class R>
  AstExpr expr(const R& record) {
    return AstExpr::make(arena(), record);
  }
  template <class R>
  AstStmt stmt(const R& record) {
    return AstStmt::make(arena(), record);
  }
  // An unquoted string expression of the text.
  AstExpr unquoted_string(const Interpolation& text, SourceSpan span) {
    return expr(StringLiteral{StringExpr{text, QuoteKind::None}, span});
  }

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
  Result<Located<AstExpr>> parse_bracketed_list_in();
  Result<Located<AstExpr>> parse_unary_operation();
  Result<Located<AstExpr>> parse_identifier_like();
  Result<Located<AstExpr>> parse_identifier_like_in();
  Result<Located<AstExpr>> parse_namespaced_expression(Located<Identifier> namespace_, uint32_t start);
  Result<std::optional<Located<AstExpr>>> try_special_function(std::string_view lower, uint32_t start);

  // literals.cpp
  Result<Located<AstExpr>> parse_variable();
  Result<Located<AstExpr>> parse_parent_selector();
  Result<Located<AstExpr>> parse_quoted_string_expr();
  Result<Located<AstExpr>> parse_quoted_string_expr_in();
  Result<Located<AstExpr>> parse_hash_value();
  Result<Located<AstExpr>> parse_hash_value_in();
  Result<Located<AstExpr>> parse_hex_color(uint32_t start);
  Result<Located<AstExpr>> parse_important();
  Result<Located<AstExpr>> parse_number();
  Result<Located<AstExpr>> parse_unicode_range();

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
  // declaration, which must not read the same parentheses again at every level.
  enum class MemoKind : uint8_t { Paren, Bracketed, IdentifierLike, QuotedString, HashValue };
  struct MemoEntry {
    Located<AstExpr> expr;
    uint32_t end;
    ParserFlags flags_after;
    uint32_t height;  // nesting levels the reading entered
  };
  using Reader = Result<Located<AstExpr>> (StylesheetParser::*)();
  Result<Located<AstExpr>> memoized(MemoKind kind, Reader read);
  uint64_t memo_key(uint32_t kind) const;
  // Keeps the memo while a parenthesis or a supports condition is read.
  class MemoScope {
   public:
    explicit MemoScope(StylesheetParser& parser) : parser_(parser) { ++parser_.memo_scopes_; }
    ~MemoScope();
    MemoScope(const MemoScope&) = delete;
    MemoScope& operator=(const MemoScope&) = delete;

   private:
    StylesheetParser& parser_;
  };
  void clear_memo();

  // A speculative read that fails is given back: the arena rolls back to where it began and
  // the memo forgets what the attempt added.
  struct AttemptMark {
    Arena::Mark arena;
    size_t memo_entries;
    uint64_t memo_generation;
  };
  AttemptMark mark_attempt() const { return {sheet_->arena().mark(), memo_log_.size(), memo_generation_}; }
  // Whether the memo holds entries added since the mark.
  bool memo_grew_since(const AttemptMark& mark) const;
  void drop_attempt(const AttemptMark& mark);

  // ---- State ---------------------------------------------------------------------------
  std::string path_;
  const CompileOptions* options_ = nullptr;
  SourceSpan start_span_;
  ParserFlags flags_;
  uint32_t depth_ = 0;
  // The deepest nesting entered since the innermost memoized reading began.
  uint32_t peak_depth_ = 0;

  // The stylesheet whose arena the tree is built in, and the parser's scratch stacks.
  Rc<Stylesheet> sheet_;
  ParseScratch scratch_;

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
  // re-read does not try them again.
  std::unordered_set<uint64_t> failed_calculations_;
  // Whether the calculation arguments that start at a position (after a "(") hold top-level
  // interpolation, as found by the look-ahead of an enclosing calculation, so that nested
  // calculations do not scan the same text again.
  std::unordered_map<uint32_t, bool> calculation_interpolation_;
  // Expressions being read; the calculation cache is dropped when the outermost ends.
  uint32_t expression_depth_ = 0;

  // ==== Statements ======================================================================
  // The top level, statement dispatch, at-rules, style rules, declarations and child
  // blocks: parse/stylesheet.cpp and parse/statements/*.cpp. The rules whose own grammar is
  // built elsewhere (control flow, callables, module rules, @supports conditions, @media
  // queries) have their entry points declared here too.
 public:
  // Reads one statement of a block; the block's kind decides which one (parse_statement,
  // parse_declaration_child, parse_function_child).
  using ChildParser = Result<AstStmt> (StylesheetParser::*)();

  // A block's statements and the span from its first to its last token.
  struct ChildrenWithSpan {
    AstBody children;
    SourceSpan span;
  };

  // The whole source. The caller has registered the file and built the lexer over it; the
  // url is the path canonicalized through the options' file system (the path itself when
  // that fails).
  Result<StylesheetPtr> parse_stylesheet();
  // One top-level statement that the top-level loop does not read itself; none for @charset.
  Result<std::optional<AstStmt>> parse_top_level_statement();
  // $name: value !default !global. namespace_ is given when the caller has read "ns.";
  // start is where the statement began (the "$" when absent).
  Result<AstStmt> parse_variable_declaration(std::optional<Located<Identifier>> namespace_ = std::nullopt,
                                             std::optional<uint32_t> start = std::nullopt);
  // A run of "//" lines as one statement.
  Result<AstStmt> parse_silent_comment();
  // "/* ... */", interpolation included.
  Result<AstLoudComment> parse_loud_comment();

  // Statement dispatch: one statement of a block, or of the top level.
  Result<AstStmt> parse_statement();
  // "{" statements "}" read with child.
  Result<AstBody> parse_children(ChildParser child);
  // parse_children with the block's span; skips the whitespace after the block.
  Result<ChildrenWithSpan> with_children(ChildParser child);
  // A statement ends here: the next character (after whitespace) is ";", "}" or the end.
  Status expect_statement_separator();
  // Reads the rule's value and fails with "This at-rule is not allowed here." from start.
  ErrorPtr disallowed_at_rule(uint32_t start);
  // A quoted string without interpolation, as text.
  Result<std::string> parse_plain_string();
  // Raw text with interpolation up to "!", ";", "{", "}" or the end: selectors, unknown
  // at-rule values. omit_comments drops the comments.
  Result<Interpolation> almost_any_value(bool omit_comments = false);
  Status almost_any_value_into(InterpolationBuffer& buffer, bool omit_comments);
  // A child block follows.
  Result<bool> looking_at_children();
  // The next character ends a statement.
  bool at_end_of_statement() const;

  // At-rules read here; start is the position of the "@".
  Result<AstStmt> parse_at_root_rule(uint32_t start);
  // before: the flags as they were before the rule's name was read.
  Result<AstStmt> parse_extend_rule(uint32_t start, ParserFlags before);
  enum class MessageRule : uint8_t { Debug, Warn, Error };
  Result<AstStmt> parse_message_rule(MessageRule kind);
  Result<AstStmt> parse_media_rule(uint32_t start);
  Result<AstStmt> parse_supports_rule(uint32_t start);
  Result<AstStmt> parse_unknown_at_rule(Interpolation name, uint32_t start);

  // Style rules and declarations.
  // A finished statement, or the text read so far, which goes on as a selector.
  using DeclarationOrBuffer = std::variant<AstStmt, Interpolation>;
  // A namespaced variable declaration, or an identifier.
  using VariableDeclOrInterpolation = std::variant<AstStmt, Interpolation>;

  Result<AstStmt> parse_variable_declaration_or_style_rule();
  Result<AstStmt> parse_declaration_or_style_rule();
  // buffer: selector text already read, and start: where it began.
  Result<AstStmt> parse_style_rule(std::optional<Interpolation> buffer = std::nullopt,
                                   std::optional<uint32_t> start = std::nullopt);
  Result<VariableDeclOrInterpolation> parse_variable_declaration_or_interpolation();
  // One statement of a nested property block.
  Result<AstStmt> parse_declaration_child();
  Result<AstStmt> parse_property_or_variable_declaration(bool parse_custom_properties);

  // Control flow, callables and module rules (parse/statements/control_flow.cpp,
  // functions_mixins.cpp, module_rules.cpp, import_rule.cpp). The control rules take the child
  // parser of the block they stand in; the others take the rule's start.
  Result<AstStmt> parse_if_rule(ChildParser child);
  Result<AstStmt> parse_each_rule(ChildParser child);
  Result<AstStmt> parse_for_rule(ChildParser child);
  Result<AstStmt> parse_while_rule(ChildParser child);
  Result<AstStmt> parse_function_rule(uint32_t start);
  Result<AstStmt> parse_function_child();
  Result<AstStmt> parse_mixin_rule(uint32_t start);
  Result<AstStmt> parse_include_rule(uint32_t start);
  Result<AstStmt> parse_content_rule(uint32_t start);
  Result<AstStmt> parse_use_rule(uint32_t start);
  Result<AstStmt> parse_forward_rule(uint32_t start);
  Result<AstStmt> parse_import_rule(uint32_t start);
  Result<AstSupportsCondition> parse_supports_condition();
  Result<Interpolation> parse_media_query_list();

 private:
  // The speculative declaration parse of parse_declaration_or_style_rule.
  Result<DeclarationOrBuffer> parse_declaration_or_buffer();
  // The at-rule at the cursor, by name.
  Result<AstStmt> parse_at_rule();
  // The property hacks "*", ":", "." and "#" before a name, with the whitespace after them.
  bool scan_property_hack(InterpolationBuffer& name);
  // The selector lines of an indented style rule.
  Result<Interpolation> parse_style_rule_selector();
  // "$" and a name, rejected in plain CSS.
  ErrorPtr plain_css_variable_declaration();
  // An error for a rule whose parser is not built yet, spanning from start.
  ErrorPtr not_supported_yet(std::string_view rule, uint32_t start) const;

  // The indented syntax's forms of the statement primitives (parse/sass/).
  Result<AstBody> parse_indented_top_level();
  Result<AstBody> parse_indented_children(ChildParser child);
  Status expect_indented_statement_separator();
  Result<bool> looking_at_indented_children();

  // ==== Control flow, callables and module rules ========================================
  // The helpers of @if, @each, @for, @while, @function, @mixin, @include, @content, @use,
  // @forward and @import (parse/statements/control_flow.cpp, functions_mixins.cpp,
  // argument_declaration.cpp, module_rules.cpp, import_rule.cpp).
 public:
  // The names of a show or hide clause.
  struct MemberList {
    IdentifierSet mixins_and_functions;
    IdentifierSet variables;
  };
  // A copy of the text in the tree.
  std::string_view store_text(std::string_view text) { return arena().copy_text(text); }

  // "(" $name [: default], ... [$rest...] ")": the parameters of a function, a mixin or a
  // content block.
  Result<ArgumentDeclaration> parse_argument_declaration();
  // The namespace a @use without "as" takes from its URL; fails when the URL gives no
  // identifier. url_span is where the URL was written, start the position of the "@".
  Result<std::string> use_namespace(std::string_view url, SourceSpan url_span, uint32_t start);
  // "with (...)" of @use (allow_guarded off) or @forward (on, which reads "!default"); none
  // when no "with" follows.
  Result<std::optional<ArenaList<ConfiguredVariable>>> parse_configuration(bool allow_guarded);
  // The names after show or hide, at least one.
  Result<MemberList> parse_member_list();

 private:
  // After an @if clause: consumes "@else" (or the "@else" of "@elseif") and reports whether
  // the chain goes on; otherwise leaves the cursor where it was.
  Result<bool> scan_else();
  // The indented form of scan_else, which follows the indentation of the @if line.
  Result<bool> scan_indented_else();
  // One comma-separated target of a Sass-syntax @import.
  Result<AstImport> parse_import_argument();
  // "url" and its body, as an interpolation of one expression; start is where the word is.
  Result<Interpolation> parse_import_url_function(uint32_t start);
  // The plain-CSS @import: one URL, modifiers and the statement end.
  Result<AstStmt> parse_plain_css_import_rule();
};

// The syntax a file is parsed in, by its extension (ASCII case ignored): "css" plain CSS,
// "sass" the indented syntax, anything else (or none) SCSS.
InputSyntax input_syntax_for_path(std::string_view path);

// An @import url that stays a plain CSS import: one ending in ".css" or starting with
// "http://", "https://" or "//" (ASCII case ignored), at least 5 bytes long.
bool is_plain_css_import(std::string_view url);

}  // namespace tovin
