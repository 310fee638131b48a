// Style rules and declarations: the two statements that make ordinary CSS.
//
// Shortcuts, each applied only while shortcuts_on() and building exactly what its general path
// builds; compared with it by compiler/tests/evaluate/evaluator_shortcuts_test.cpp and
// compiler/tests/differential/:
// - The plain declaration view, beside visit_stmt -> visit_style's whole declaration record
//   path (the name read as an interpolation, the value through value_expression()):
//   add_plain_declaration, and visit_rule_set for a body of plain declarations alone, add a
//   declaration whose value is plain text straight under its rule, without a run of its own;
//   visit_style takes a plain name (interned by the parse) and an in-place expression from the
//   record as they are. Not applying (anything else, inside a nested property, near the
//   stack's floor or the output tree's limit), they leave the statement to the general path
//   untouched.
// - A rule whose body is one plain @extend, beside the rule's run (a scope, a node, the body
//   through visit_stmt -> visit_extend): the extension is recorded without the run, and at the
//   top level the rule gets no node when it would write nothing. Otherwise the rule runs.
// - In parse_style_rule_selector, the selector memos (selector_memo.h, rule_selector_memo.h)
//   and the lean reader of plain selectors (parse_plain_selector_list), beside
//   parse_selector_in_full: each hands out the list the full parser builds, or gives up and
//   the text is parsed in full. These memos only save work: a text they keep is at most 64
//   bytes, so reading it again costs no more than its length.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "css/css_records.h"
#include "ast/interpolation.h"
#include "ast/stmt_records.h"
#include "error/sass_error.h"
#include "evaluate/rule_selector_memo.h"
#include "evaluate/selector_memo.h"
#include "evaluate/nested_run.h"
#include "evaluate/rule_registry.h"
#include "evaluate/variable_in_scope.h"
#include "evaluate/visitor_state.h"
#include "parse/query_parser.h"
#include "selector/list.h"
#include "selector/plain_selector.h"
#include "selector/selector_parser.h"
#include "utils/shortcuts.h"
#include "utils/stack_limit.h"
#include "value/sass_map.h"

namespace tovin {

namespace {

// Far enough above the stack floor that the frames of visit_stmt() and visit_style() could not
// reach it either: near the floor a plain declaration takes the general path, which reports
// the depth where it always has.
constexpr size_t kPlainStackMargin = size_t{64} << 10;

// A declaration whose value is non-empty plain text and that has no children: it evaluates to
// itself. (An empty text is blank and writes nothing, as visit_style() finds.)
bool is_plain_declaration(const AstStyle& style) {
  return style.plain_value_text() != nullptr && !style.plain_value_span().is_empty();
}

bool holds_only_plain_declarations(const AstBody& body) {
  if (body.empty()) return false;
  for (const AstStmt& stmt : body) {
    if (stmt.kind() != AstStmt::Kind::Style || !is_plain_declaration(stmt.get<AstStyle>())) return false;
  }
  return true;
}

// The one statement of `body` when that is an @extend of plain text: it reads no scope, and
// the rule it stands in is all it needs of the rule's state.
const AstExtendRule* lone_plain_extend(const AstBody& body) {
  if (body.size() != 1) return nullptr;
  const AstStmt& stmt = *body.begin();
  if (stmt.kind() != AstStmt::Kind::Extend) return nullptr;
  const AstExtendRule& rule = stmt.get<AstExtendRule>();
  return rule.value.as_plain() ? &rule : nullptr;
}

// The declaration of a plain one (is_plain_declaration()) in a style rule, as visit_style()
// makes it there.
[[gnu::always_inline]] inline CssDeclaration plain_declaration(const AstStyle& style) {
  const InternedString name = style.plain_name();
  return CssDeclaration::plain_text(name, style.plain_value_span(), name.as_str().starts_with("--"));
}

}  // namespace

Status Visitor::run_body_in_new_scope(const AstBody& body) {
  NestedRun run(*this);
  run.flags(ContextFlags::GLOBAL_ASSIGNMENT, false);
  run.new_scope();
  return run_body_discarding_values(body);
}

Result<StmtOutcome> Visitor::visit_rule_set(const AstRuleSet& rule) {
  if (out_.enclosing_declaration) {
    return SassError::from_text("Style rules may not be used within nested declarations.", rule.span());
  }
  std::string storage;
  std::string_view text = TOVIN_TRY(interpolation_to_text_view(rule.selector(), /*trim=*/true, storage));
  if (context_.has(ContextFlags::KEYFRAMES_BODY)) return visit_keyframe_block(rule, text);

  bool may_contain_parent = true;
  SelectorList resolved = TOVIN_TRY(parse_style_rule_selector(text, rule.selector_span(), may_contain_parent));
  const SelectorList* parent = out_.enclosing_rule_selector ? &out_.enclosing_rule_selector->selector_list() : nullptr;
  // At the top level a list without "&" is resolved as it is.
  if (parent || (may_contain_parent && resolved.contains_parent_selector())) {
    resolved = TOVIN_TRY(
        std::move(resolved).resolve_parent_selectors(parent, !context_.has(ContextFlags::STYLE_RULE_EXCLUDED)));
  }
  // The module's extension store records the selectors as written, extends them by what it
  // knows already and files the handle for later extensions (once it has any to apply).
  ExtendedSelector selector =
      TOVIN_TRY(out_.rules->add_rule(std::move(resolved), out_.media_context ? &*out_.media_context : nullptr));

  const bool had_enclosing_rule = out_.enclosing_rule_selector.has_value();
  const bool was_excluded = context_.has(ContextFlags::STYLE_RULE_EXCLUDED);
  // Near the output tree's limit the general path runs, so that the statement that passes it
  // is located as it would be there. (The rule and a copy of its parent come first.)
  if (shortcuts_on() && holds_only_plain_declarations(rule.body()) && !StackLimit::reached(kPlainStackMargin) &&
      out_.tree.has_room_for(rule.body().size() + 2)) {
    // Nothing in such a body reads the rule's state or a scope, and nothing in it can fail:
    // its declarations go under the rule without a run of their own (see add_plain_declaration).
    const CssTreeIdx node = TOVIN_TRY(add_child(CssStyleRule{std::move(selector)}));
    for (const AstStmt& stmt : rule.body()) out_.tree.add_stmt(plain_declaration(stmt.get<AstStyle>()), node);
  } else if (const AstExtendRule* extend = shortcuts_on() ? lone_plain_extend(rule.body()) : nullptr;
             extend && !StackLimit::reached(kPlainStackMargin)) {
    // A rule that only extends (common) needs no run either: inside it an @extend is allowed,
    // and it adds nothing under the rule, which so writes nothing.
    // Straight at the top level its empty node would change nothing either, when its selector
    // is one that writes without fault: the writer passes such a rule there by without a trace,
    // and no running statement will add under a statement before it or mark one as a group end
    // in place of the rule. Then it gets none, and marks nothing.
    // That is a shortcut beside adding the node, which happens with shortcuts off; compared by
    // tests/selector/extend/extend_shortcuts_test.cpp.
    const bool no_node = shortcuts_on() && !had_enclosing_rule && !was_excluded && out_.parent_runs == 0 &&
                         out_.current_parent == CssTree::ROOT && selector.holds_names_alone();
    if (!no_node) TOVIN_TRY(add_child(CssStyleRule{selector}));
    TOVIN_TRY(record_extend(selector, *extend));
    out_.rules->forget_unwritten(selector);
    if (no_node) return StmtOutcome();
  } else {
    // One guard for the rule and its body's scope (as run_body_in_new_scope would enter it).
    const size_t nodes_before = out_.tree.size();
    NestedRun run(*this);
    run.flags(ContextFlags::STYLE_RULE_EXCLUDED | ContextFlags::GLOBAL_ASSIGNMENT, false);
    run.rule_selector(selector);
    const CssTreeIdx node = TOVIN_TRY(add_child(CssStyleRule{selector}));
    run.parent(node);
    run.new_scope();
    TOVIN_TRY(run_body_discarding_values(rule.body()));
    // A rule whose body added nothing to the tree (no child, no copy of the rule) writes
    // nothing, so later extensions need not rewrite its selector: rules that only @extend are
    // common.
    if (out_.tree.size() == nodes_before + 1) out_.rules->forget_unwritten(selector);
  }

  // A top-level rule ends a group: a blank line follows the last output at this level.
  if (was_excluded || !had_enclosing_rule) TOVIN_TRY(out_.tree.set_last_child_group_end(out_.current_parent));
  return StmtOutcome();
}

Result<SelectorList> Visitor::parse_style_rule_selector(std::string_view text, SourceSpan span,
                                                        bool& may_contain_parent) {
  const bool allowed = !run_.plain_css;
  if (!shortcuts_on()) return parse_selector_in_full(text, allowed, allowed, span);
  SelectorMemo& memo = memo_.selector_memo;
  if (SelectorList known; memo.find(text, allowed, allowed, span, known, &may_contain_parent)) return known;
  if (std::optional<SelectorList> plain = parse_plain_selector_list(text, allowed, allowed, span)) {
    if (memo.read_again(text, allowed, allowed)) memo.remember(text, allowed, allowed, *plain);
    return std::move(*plain);
  }
  RuleSelectorMemo& by_rule = memo_.rule_selector_memo;
  if (SelectorList known; by_rule.find(text, allowed, allowed, span, known, may_contain_parent)) return known;
  SelectorList parsed = TOVIN_TRY(parse_selector_in_full(text, allowed, allowed, span));
  by_rule.remember(text, allowed, allowed, span, parsed);
  return parsed;
}

// Inside @keyframes a rule's selector is a list of keyframe selectors.
Result<StmtOutcome> Visitor::visit_keyframe_block(const AstRuleSet& rule, std::string_view text) {
  std::vector<std::string> texts = TOVIN_TRY(parse_keyframe_selectors_text(text, rule.selector_span()));
  CssKeyframeBlock block;
  block.selectors.reserve(texts.size());
  for (std::string& selector : texts) {
    if (selector == "to") {
      block.selectors.push_back(KeyframeSelector::to());
    } else if (selector == "from") {
      block.selectors.push_back(KeyframeSelector::from());
    } else {
      block.selectors.push_back(KeyframeSelector::percent(std::move(selector)));
    }
  }
  const CssTreeIdx node = TOVIN_TRY(add_child(std::move(block)));
  NestedRun run(*this);
  run.parent(node);
  TOVIN_TRY(run_body_in_new_scope(rule.body()));
  return StmtOutcome();
}

namespace {

// An empty list is blank but still makes a declaration, so that writing it reports that it has
// no CSS form. (Maps are never blank, and a blank argument list has elements.)
inline bool style_value_makes_declaration(const SassValue& value) {
  return !value.is_blank() || (value.is_list() && value.list_elems().empty());
}

}  // namespace

bool Visitor::declaration_allowed() const {
  return context_.has(ContextFlags::DECLARATION_BODY) ||
         (!context_.has(ContextFlags::STYLE_RULE_EXCLUDED) && out_.enclosing_rule_selector);
}

bool Visitor::add_plain_declaration(const AstStyle& style) {
  if (!shortcuts_on() || !is_plain_declaration(style) || out_.enclosing_declaration) return false;
  if (!declaration_allowed() || StackLimit::reached(kPlainStackMargin) || !out_.tree.has_room_for(1)) return false;
  out_.tree.add_stmt(plain_declaration(style), out_.current_parent);
  return true;
}

Result<StmtOutcome> Visitor::visit_style(const AstStyle& style) {
  if (!declaration_allowed()) {
    return SassError::from_text("Declarations may only be used within style rules.", style.span());
  }

  // The usual declaration: a plain name, an expression and no children, kept in the record.
  const std::optional<AstExpr> expression = shortcuts_on() ? style.expression_in_place() : std::nullopt;
  if (expression && !out_.enclosing_declaration) {
    // The value goes into the declaration from where it is: a variable's scope or the result.
    const SassValue* variable = variable_in_scope(*expression);
    Result<SassValue> evaluated = variable ? Result<SassValue>(SassValue()) : visit_expr(*expression);
    if (!evaluated.ok()) return std::move(evaluated).take_error();
    const InternedString name = style.plain_name();
    const bool is_custom_property = name.as_str().starts_with("--");
    if (style_value_makes_declaration(variable ? *variable : evaluated.value())) {
      out_.tree.add_stmt(CssDeclaration(name, variable ? SassValue(*variable) : std::move(evaluated.value()),
                                        style.plain_value_span(), is_custom_property),
                         out_.current_parent);
    } else if (is_custom_property) {
      return SassError::from_text("Custom property values may not be empty.", style.span());
    }
    return StmtOutcome();
  }

  // A plain name comes interned from the parse (with the shortcuts off it is read as any name).
  const InternedString plain_name = shortcuts_on() ? style.plain_name() : InternedString();
  std::string storage;
  std::string_view name;
  if (!plain_name.is_null()) {
    name = plain_name.as_str();
  } else {
    name = TOVIN_TRY(interpolation_to_text_view(style.name(), /*trim=*/false, storage));
  }
  // As written: a plain name is its one piece of text, an interpolated one starts with its first.
  const bool is_custom_property = plain_name.is_null() ? style.name().initial_plain_text().starts_with("--")
                                                       : name.starts_with("--");
  if (out_.enclosing_declaration) {
    std::string full = *out_.enclosing_declaration;
    full += '-';
    full += name;
    storage = std::move(full);
    name = storage;
  }

  if (style.has_value()) {
    auto key = [&] {
      return plain_name.is_null() || out_.enclosing_declaration ? InternedString::intern_view(name) : plain_name;
    };
    // A plain-text value is the unquoted string it spells, checking the depth as its literal
    // would; the declaration views the text where the source has it.
    const std::optional<std::string_view> plain_value = style.plain_value();
    if (plain_value) TOVIN_TRY(DepthGuard::check_lazy([&] { return style.value_span(); }));
    if (plain_value && !plain_value->empty()) {
      out_.tree.add_stmt(CssDeclaration::plain_text(key(), style.value_span(), is_custom_property),
                         out_.current_parent);
    } else {
      // An empty plain text is blank, as null is.
      SassValue value = plain_value ? SassValue() : TOVIN_TRY(visit_expr(style.value_expression()->node));
      if (style_value_makes_declaration(value)) {
        out_.tree.add_stmt(CssDeclaration(key(), std::move(value), style.value_span(), is_custom_property),
                           out_.current_parent);
      } else if (name.starts_with("--")) {
        return SassError::from_text("Custom property values may not be empty.", style.span());
      }
    }
  }

  if (!style.body().empty()) {
    NestedRun run(*this);
    run.declaration(std::string(name));
    TOVIN_TRY(run_body_in_new_scope(style.body()));
  }
  return StmtOutcome();
}

}  // namespace tovin
