#pragma once
// The statement parser of SCSS, the indented syntax and plain CSS.
//
// It reads the top level, statement dispatch, at-rules, style rules, declarations, child
// blocks, control flow, callables and module rules. Expressions come from the ValueParser it
// extends; @supports conditions, @media queries and import modifiers from the readers of
// parse/conditions/. Where the syntaxes differ, methods test syntax(); the indented forms live
// in parse/sass/.
#include <cassert>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ast/ast.h"
#include "error/result.h"
#include "source/source_span.h"
#include "lexer/lexer.h"
#include "parse/parser_flags.h"
#include "parse/expr/value_parser.h"
#include "parse/name_cache.h"
#include "parse/sass/indented_parser.h"

namespace tovin {

struct CompileOptions;

class StylesheetParser : public ValueParser {
 public:
  // options may be null where no file system is needed (tests, re-parsers). start_span is
  // the empty span at the start of the source.
  StylesheetParser(Lexer lexer, InputSyntax syntax, std::string path, const CompileOptions* options,
                   SourceSpan start_span);

  const std::string& path() const { return path_; }
  const CompileOptions* options() const { return options_; }
  SourceSpan start_span() const { return start_span_; }

  // A statement record stored in the tree.
  template <class R>
  AstStmt stmt(const R& record) {
    return AstStmt::make(arena(), record);
  }
  // A declaration in the tree, its name kept interned when it is plain.
  AstStmt declaration_stmt(Interpolation name, OptionalExpr<Located<AstExpr>> value, AstBody body, SourceSpan span) {
    return stmt(AstStyle(arena(), name, name_key(name), value, body, span));
  }
  // The key of a plain name, from the cache of names while lean_paths_ is on (see
  // parse/name_cache.h); a name with interpolation has none.
  InternedString name_key(const Interpolation& name) {
    const std::optional<std::string_view> text = AstStyle::plain_name_text(name);
    if (!text) return InternedString();
    return lean_paths_ ? name_keys_.lookup(*text) : InternedString::intern_view(*text);
  }

  // ==== Statements ======================================================================
  // The top level, statement dispatch, at-rules, style rules, declarations and child
  // blocks: parse/stylesheet.cpp and parse/statements/*.cpp.

  // Reads one statement of a block; the block's kind decides which one (parse_statement,
  // parse_declaration_child, parse_function_child).
  using ChildParser = Result<AstStmt> (StylesheetParser::*)();

  // A block's statements and the span from its first to its last token.
  struct ChildrenWithSpan {
    AstBody children;
    SourceSpan span;
  };

  // The whole source. The caller has registered the file and built the lexer over it; the
  // url is the base url the options' file system gives the path (the path itself when it
  // gives none).
  Result<StylesheetPtr> parse_stylesheet();
  // One top-level statement that the top-level loop does not read itself; none for @charset.
  Result<std::optional<AstStmt>> parse_top_level_statement();
  // The statements of a list that fills its scratch stack as a body, kept in the storage
  // they were read into instead of copied into the arena (which for a moment holds both).
  AstBody keep_statements(ScratchList<AstStmt>& statements);
  // The children of a block as a body; the list is empty afterwards.
  AstBody finish_block(ScratchList<AstStmt>& children);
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
  // "{" statements "}" read with child. With block_end, the whitespace after the block is
  // skipped too, as whitespace_without_comments() skips it, and *block_end is where the block
  // ended, for block_span_between().
  Result<AstBody> parse_children(ChildParser child, uint32_t* block_end = nullptr);
  // The span of the block parse_children() read from start: in SCSS and plain CSS it runs
  // from its "{" through its "}", whose bytes are its ends.
  SourceSpan block_span_from(uint32_t start) const { return block_span_between(start, lexer_.cursor()); }
  // The span block_span_from(start) gives with the cursor at end.
  SourceSpan block_span_between(uint32_t start, uint32_t end) const {
    return is_indented() ? lexer_.span_between(start, end) : lexer_.plain_span_between(start, end);
  }
  // parse_children with the block's span; skips the whitespace after the block.
  Result<ChildrenWithSpan> with_children(ChildParser child);
  // A statement ends here: the next character (after whitespace) is ";", "}" or the end.
  Status expect_statement_separator();
  // Reads the rule's value and fails with "This at-rule is not allowed here." from start.
  ErrorPtr disallowed_at_rule(uint32_t start);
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
  // A finished statement, or the interpolation read instead. Both are handles into the tree.
  class StatementOrInterpolation {
   public:
    StatementOrInterpolation(AstStmt statement) : statement_(statement), is_statement_(true) {}
    StatementOrInterpolation(Interpolation interpolation) : interpolation_(interpolation), is_statement_(false) {}

    // The statement, or null.
    const AstStmt* statement() const { return is_statement_ ? &statement_ : nullptr; }
    // Only when there is no statement.
    const Interpolation& interpolation() const {
      assert(!is_statement_);
      return interpolation_;
    }

   private:
    union {
      AstStmt statement_;
      Interpolation interpolation_;
    };
    bool is_statement_;
  };
  // A finished statement, or the text read so far, which goes on as a selector.
  using DeclarationOrBuffer = StatementOrInterpolation;
  // A namespaced variable declaration, or an identifier.
  using VariableDeclOrInterpolation = StatementOrInterpolation;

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
  // After the name of an @include or after @content: whitespace, then the arguments, or none
  // spanning the empty text where they would start.
  // Inlined: a call of its own would copy the arguments back out at every @include.
  [[gnu::always_inline]] inline Result<ArgumentInvocation> parse_mixin_arguments();
  Result<AstStmt> parse_use_rule(uint32_t start);
  Result<AstStmt> parse_forward_rule(uint32_t start);
  Result<AstStmt> parse_import_rule(uint32_t start);

 private:
  // The speculative declaration parse of parse_declaration_or_style_rule.
  Result<DeclarationOrBuffer> parse_declaration_or_buffer();
  // The lean path of parse_declaration_or_style_rule (parse/statements/lean_statements.cpp):
  // a declaration with a lean value or a style rule with a plain selector, as the full
  // readers build it; none, with nothing consumed, for anything else.
  Result<std::optional<AstStmt>> try_lean_statement();
  // The lean path for a style rule or custom property whose name holds interpolation
  // (parse/statements/lean_interpolated_names.cpp), as the full readers build it; none, with
  // nothing consumed, for anything else.
  Result<std::optional<AstStmt>> try_lean_interpolated_statement();
  // Its declaration path: the name from start to name_end, the value from value_start (the
  // whitespace after the ":" skipped). plain_word_tried: the value is known not to be one
  // plain word.
  std::optional<AstStmt> try_lean_declaration(uint32_t start, uint32_t name_end, uint32_t value_start,
                                              bool plain_word_tried = false);
  // Its path for a value of one plain word, which the declaration keeps as that text; none,
  // with nothing consumed, for any other value.
  std::optional<AstStmt> try_plain_word_declaration(uint32_t start, uint32_t name_end, uint32_t value_start);
  // Where that path may be taken at all: what holds for a whole block.
  bool plain_word_declarations_allowed() const;
  // Its reading, with the cursor left alone: end is where the statement's end is.
  // Inlined: read_lean_children() meets it at nearly every declaration.
  [[gnu::always_inline]] inline std::optional<AstStmt> plain_word_declaration_at(uint32_t start, uint32_t name_end,
                                                                                uint32_t value_start, uint32_t& end);
  // Where the value's word starts in the source when the value is an unquoted string of one
  // piece of text that is the source's bytes at its span, which a declaration keeps as that
  // text alone; else null.
  const char* plain_word_of_source(AstExpr value, SourceSpan span) const;
  // The children at the cursor that try_lean_statement() would read as declarations, with
  // the empty statements between them, read straight from parse_children() into children.
  // Stops, with nothing of it consumed, at the first child it does not read; true when it
  // read any.
  bool read_lean_children(ScratchList<AstStmt>& children);
  // The statement at the cursor, which try_lean_statement() has refused, read by
  // try_lean_interpolated_statement() into children where declarations are allowed; false,
  // with nothing consumed, where it gives up too.
  [[gnu::noinline]] Result<bool> read_lean_interpolated_statement(ScratchList<AstStmt>& children);
  // The plain `.name {` rules one after another at the cursor, in a block where declarations
  // are allowed, and those whose name goes on with an interpolation, which
  // read_lean_interpolated_statement() reads. False when it stops at a child that starts with
  // "." but is not one, which is then the statement readers' to read; true when it stops at
  // any other.
  [[gnu::noinline]] Result<bool> read_plain_class_rules(ScratchList<AstStmt>& children);
  // The plain selector text from `start` to `end` as one part, with the whitespace between
  // a name's end and `mid_end` read as one space, as the full readers read it.
  Interpolation lean_selector_text(uint32_t start, uint32_t name_end, uint32_t mid_end, uint32_t end);
  // The lean path of parse_variable_declaration() for `$name: value` with the flags
  // "!default" and "!global", whose value try_lean_arithmetic() reads; start is the "$". As
  // the full reader builds it; none, with nothing consumed, for anything else.
  std::optional<AstStmt> try_lean_variable_declaration(uint32_t start);
  // The lean path of parse_at_rule() for `@extend` of one plain simple selector
  // (parse/statements/lean_extend.cpp), as the full reader builds it; start is the "@". None,
  // with the cursor left alone, for anything else.
  std::optional<AstStmt> try_lean_extend_rule(uint32_t start);
  // The block of a style rule whose selector has been read; start is where the rule began.
  Result<AstStmt> finish_style_rule(Interpolation selector, uint32_t start);
  // The at-rule at the cursor, by name.
  Result<AstStmt> parse_at_rule();
  // The property hacks "*", ":", "." and "#" before a name, with the whitespace after them.
  bool scan_property_hack(InterpolationBuffer& name);
  // The selector lines of an indented style rule.
  Result<Interpolation> parse_style_rule_selector();
  // "$" and a name, rejected in plain CSS.
  ErrorPtr plain_css_variable_declaration();

  // The indented syntax's forms of the statement primitives (parse/sass/).
  Result<AstBody> parse_indented_top_level();
  Result<AstBody> parse_indented_children(ChildParser child);
  Status expect_indented_statement_separator();
  Result<bool> looking_at_indented_children();
  Result<AstStmt> parse_indented_silent_comment();
  Result<AstLoudComment> parse_indented_loud_comment();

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
  // The lean path of an @each's variables: "$a, $b in" of plain names and blanks, read up to
  // the end of "in" as the full readers read it; false, with nothing consumed or added, for
  // anything else.
  bool read_lean_each_variables(ScratchList<Identifier>& variables);
  // The list of an @each, after "in" and the whitespace after it.
  Result<Located<AstExpr>> parse_each_list();
  // One comma-separated target of a Sass-syntax @import.
  Result<AstImport> parse_import_argument();
  // "url" and its body, as an interpolation of one expression; start is where the word is.
  Result<Interpolation> parse_import_url_function(uint32_t start);
  // The plain-CSS @import: one URL, modifiers and the statement end.
  Result<AstStmt> parse_plain_css_import_rule();

  // Where the block loop last found a statement that its lean readers refuse (a declaration
  // whose value read_lean_children() could not read lean, or one that try_lean_statement()
  // and try_lean_interpolated_statement() gave up on), so that the statement readers do not
  // ask them a second time.
  static constexpr uint32_t kNoPosition = UINT32_MAX;
  uint32_t lean_refused_at_ = kNoPosition;
  NameKeys name_keys_;

  std::string path_;
  const CompileOptions* options_ = nullptr;
  SourceSpan start_span_;
  // The indentation state; used only in the indented syntax.
  IndentedParser indented_;
};

// The syntax a file is parsed in, by its extension (ASCII case ignored): "css" plain CSS,
// "sass" the indented syntax, anything else (or none) SCSS.
InputSyntax input_syntax_for_path(std::string_view path);

// An @import url that stays a plain CSS import: one ending in ".css" or starting with
// "http://", "https://" or "//" (ASCII case ignored), at least 5 bytes long.
bool is_plain_css_import(std::string_view url);

}  // namespace tovin
