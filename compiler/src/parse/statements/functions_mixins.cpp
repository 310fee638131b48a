// @function and the statements of its body, @mixin, @include with its content block, and
// @content.
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "error/sass_error.h"
#include "parse/names.h"
#include "parse/stylesheet_parser.h"

namespace tovin {
namespace {

// Names a user-defined function may not take, vendor prefix aside: CSS gives them a meaning
// of their own.
bool is_reserved_function_name(std::string_view name) {
  // The comparison is exact, and the caller has already stripped the vendor prefix, so "-moz-calc"
  // is looked up as "calc" and refused.
  static constexpr std::string_view kReserved[] = {"calc", "element", "expression", "url",
                                                   "and",  "or",      "not",        "clamp"};
  for (std::string_view reserved : kReserved) {
    if (name == reserved) return true;
  }
  return false;
}

}  // namespace

// The name and the argument list are read before the checks on where the rule stands, so a syntax
// error in either is reported first, and the errors of those checks span from start to the end of
// the argument list.
Result<AstStmt> StylesheetParser::parse_function_rule(uint32_t start) {
  const uint32_t name_start = lexer_.cursor();
  std::string name = TOVIN_TRY(parse_identifier(/*normalize=*/true));
  const SourceSpan name_span = lexer_.span_from(name_start);
  TOVIN_TRY(whitespace());
  ArgumentDeclaration arguments = TOVIN_TRY(parse_argument_declaration());

  // parse_mixin_rule() and parse_include_rule() set these flags while they read their blocks, so a
  // function nested deeper inside such a block is refused too.
  if (flags_.in_mixin() || flags_.in_content_block()) {
    return SassError::from_text("Mixins may not contain function declarations.", lexer_.span_from(start));
  }
  if (flags_.in_control_directive()) {
    return SassError::from_text("Functions may not be declared in control directives.", lexer_.span_from(start));
  }
  if (is_reserved_function_name(strip_vendor_prefix(name))) {
    return SassError::from_text("Invalid function name.", lexer_.span_from(start));
  }

  TOVIN_TRY(whitespace());
  ChildrenWithSpan body = TOVIN_TRY(with_children(&StylesheetParser::parse_function_child));
  return stmt(AstFunctionDecl{Located<Identifier>{Identifier::from_string(std::move(name)), name_span}, arguments,
                              body.children});
}

// Reads one statement of a function body. At-rules are matched by name; other text is tried as a
// namespaced variable declaration and, if that fails, read a second time from the same place to
// pick the error.
Result<AstStmt> StylesheetParser::parse_function_child() {
  if (lexer_.next_is('@')) {
    const uint32_t start = lexer_.cursor();
    lexer_.next();
    const std::string name = TOVIN_TRY(parse_identifier());
    TOVIN_TRY(whitespace());

    // Control rules get this same method for their own blocks, so the limits of a function body
    // hold at each depth. With parse_statement() here, an @if inside a function would let style
    // rules in.
    constexpr ChildParser child = &StylesheetParser::parse_function_child;
    if (name == "debug") return parse_message_rule(MessageRule::Debug);
    if (name == "error") return parse_message_rule(MessageRule::Error);
    if (name == "warn") return parse_message_rule(MessageRule::Warn);
    if (name == "each") return parse_each_rule(child);
    if (name == "for") return parse_for_rule(child);
    if (name == "if") return parse_if_rule(child);
    if (name == "while") return parse_while_rule(child);
    // @return is read here alone among the at-rule readers; parse_at_rule() sends it to
    // disallowed_at_rule(). The value is required, since parse_expression() runs unconditionally.
    if (name == "return") {
      Located<AstExpr> value = TOVIN_TRY(parse_expression());
      TOVIN_TRY(expect_statement_separator());
      return stmt(AstReturn{value.node, value.span});
    }
    return disallowed_at_rule(start);
  }

  // A namespaced variable declaration (ns.$name: value) is the only other statement allowed.
  // Anything else is read as a declaration or style rule only to say which one it was.
  const uint32_t start = lexer_.cursor();
  const ParserFlags saved = flags_;
  const AttemptMark attempt = mark_attempt();
  // The lambda gives TOVIN_TRY a scope of its own: a failure ends the attempt and lands in the
  // variable, instead of returning from the whole method.
  Result<AstStmt> variable = [&]() -> Result<AstStmt> {
    std::string namespace_ = TOVIN_TRY(parse_identifier());
    Located<Identifier> located{Identifier::from_string(std::move(namespace_)), lexer_.span_from(start)};
    TOVIN_TRY(expect_char('.'));
    return parse_variable_declaration(std::move(located), start);
  }();
  if (variable.ok()) return variable;

  // Kept for the case where the second reading fails as well: the user then sees the error of the
  // first attempt.
  ErrorPtr variable_error = std::move(variable).take_error();
  // The failed attempt may have left expression flags set.
  drop_attempt(attempt);
  flags_ = saved;
  // The second reading has to see the statement from its first character, not from wherever the
  // attempt stopped.
  lexer_.set_cursor(start);
  Result<AstStmt> other = parse_declaration_or_style_rule();
  if (!other.ok()) return variable_error;

  // This local hides the stmt() builder used above for the rest of the method.
  const AstStmt& stmt = other.value();
  if (const auto* rule = stmt.get_if<AstRuleSet>()) {
    return SassError::from_text("@function rules may not contain style rules.", rule->span());
  }
  if (const auto* style = stmt.get_if<AstStyle>()) {
    return SassError::from_text("@function rules may not contain declarations.", style->span());
  }
  // A variable declaration is allowed in a function body.
  return other;
}

Result<AstStmt> StylesheetParser::parse_mixin_rule(uint32_t start) {
  std::string name = TOVIN_TRY(parse_identifier(/*normalize=*/true));
  TOVIN_TRY(whitespace());
  // The parentheses are optional: "@mixin a { }" keeps this default declaration.
  ArgumentDeclaration args;
  if (lexer_.next_is('(')) args = TOVIN_TRY(parse_argument_declaration());

  if (flags_.in_mixin() || flags_.in_content_block()) {
    return SassError::from_text("Mixins may not contain mixin declarations.", lexer_.span_from(start));
  }
  if (flags_.in_control_directive()) {
    return SassError::from_text("Mixins may not be declared in control directives.", lexer_.span_from(start));
  }

  TOVIN_TRY(whitespace());
  // The found-content flag is cleared for the body and put back afterwards, so has_content tells
  // only of an @content read inside this mixin. It must be read before the old value is restored.
  const bool had_content_rule = flags_.found_content_rule();
  flags_.set(ParserFlags::kInMixin);
  flags_.clear(ParserFlags::kFoundContentRule);
  ChildrenWithSpan body = TOVIN_TRY(with_children(&StylesheetParser::parse_statement));
  const bool has_content = flags_.found_content_rule();
  // A plain clear is enough, because a mixin inside a mixin was refused above and the flag was
  // therefore off on entry.
  flags_.clear(ParserFlags::kInMixin);
  flags_.set(ParserFlags::kFoundContentRule, had_content_rule);

  return stmt(AstMixin{Identifier::from_string(std::move(name)), args, body.children, has_content});
}

// Shared by @include and @content. Without a "(" the result is an empty invocation whose span is
// the current position.
Result<ArgumentInvocation> StylesheetParser::parse_mixin_arguments() {
  TOVIN_TRY(whitespace());
  if (lexer_.next_is('(')) return parse_argument_invocation(/*for_mixin=*/true);
  ArgumentInvocation none;
  none.span = lexer_.current_span();
  return none;
}

Result<AstStmt> StylesheetParser::parse_include_rule(uint32_t /*start*/) {
  const uint32_t name_start = lexer_.cursor();
  Identifier name = TOVIN_TRY(parse_name());
  std::optional<Located<Identifier>> namespace_;
  // The name read first turns out to be the namespace: in "a.b", "a" moves to namespace_ and "b"
  // becomes the mixin's name.
  if (scan_char('.')) {
    namespace_ = Located<Identifier>{name, lexer_.span_from(name_start)};
    name = TOVIN_TRY(parse_public_identifier());
  }
  // The name's span, namespace included, is also the rule's.
  const SourceSpan name_span = lexer_.span_from(name_start);

  ArgumentInvocation args = TOVIN_TRY(parse_mixin_arguments());
  TOVIN_TRY(whitespace());

  // Also records whether a content block follows. "using (...)" fills it from the source, a bare
  // block gives it an empty declaration, and in "@include a;" it stays unset, so content stays
  // null.
  std::optional<ArgumentDeclaration> content_args;
  if (TOVIN_TRY(scan_identifier("using"))) {
    TOVIN_TRY(whitespace());
    content_args = TOVIN_TRY(parse_argument_declaration());
    TOVIN_TRY(whitespace());
  } else if (TOVIN_TRY(looking_at_children())) {
    content_args.emplace();
  } else {
    TOVIN_TRY(expect_statement_separator());
  }

  const AstContentBlock* content = nullptr;
  if (content_args) {
    // Content blocks can nest, so the previous value is restored rather than cleared; otherwise
    // the end of an inner block would let the rest of the outer one declare functions and mixins.
    const bool was_in_content_block = flags_.in_content_block();
    flags_.set(ParserFlags::kInContentBlock);
    ChildrenWithSpan body = TOVIN_TRY(with_children(&StylesheetParser::parse_statement));
    flags_.set(ParserFlags::kInContentBlock, was_in_content_block);
    content = arena().make<AstContentBlock>(AstContentBlock{*content_args, body.children});
  }

  return stmt(AstInclude{namespace_, Located<Identifier>{name, name_span}, args,
                         content, name_span});
}

Result<AstStmt> StylesheetParser::parse_content_rule(uint32_t start) {
  if (!flags_.in_mixin()) {
    return SassError::from_text("@content is only allowed within mixin declarations.", lexer_.span_from(start));
  }
  ArgumentInvocation args = TOVIN_TRY(parse_mixin_arguments());
  TOVIN_TRY(expect_statement_separator());
  // parse_mixin_rule() reads this after the body to fill has_content.
  flags_.set(ParserFlags::kFoundContentRule);
  return stmt(AstContentRule{args});
}

}  // namespace tovin
