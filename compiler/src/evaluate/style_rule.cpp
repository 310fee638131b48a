// Style rules and declarations: the two statements that make ordinary CSS.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "css/css_records.h"
#include "ast/interpolation.h"
#include "ast/stmt_records.h"
#include "error/sass_error.h"
#include "evaluate/selector_memo.h"
#include "evaluate/visitor.h"
#include "parse/query_parser.h"
#include "selector/extend/extension_store.h"
#include "selector/list.h"
#include "selector/plain_selector.h"
#include "selector/selector_parser.h"
#include "value/sass_map.h"

namespace tovin {

Status Visitor::run_body_in_new_scope(const AstBody& body) {
  ContextFlagsScope not_global(context, ContextFlags::GLOBAL_ASSIGNMENT, false);
  environment->scopes().enter_new_scope();
  TOVIN_TRY(run_body_discarding_values(body));
  environment->scopes().exit_scope();
  return ok_status();
}

Result<StmtOutcome> Visitor::visit_rule_set(const AstRuleSet& rule) {
  if (enclosing_declaration) {
    return SassError::from_text("Style rules may not be used within nested declarations.", rule.span());
  }
  std::string storage;
  std::string_view text = TOVIN_TRY(interpolation_to_text_view(rule.selector(), /*trim=*/true, storage));
  if (context.has(ContextFlags::KEYFRAMES_BODY)) return visit_keyframe_block(rule, text);

  SelectorList parsed = TOVIN_TRY(parse_style_rule_selector(text, rule.selector_span()));
  const SelectorList* parent = enclosing_rule_selector ? &enclosing_rule_selector->selector_list() : nullptr;
  SelectorList resolved = TOVIN_TRY(
      std::move(parsed).resolve_parent_selectors(parent, !context.has(ContextFlags::STYLE_RULE_EXCLUDED)));
  // The store records the selectors as written, extends them by what it knows already and
  // files the handle for later extensions.
  ExtendedSelector selector =
      TOVIN_TRY(extension_store->add_selector(std::move(resolved), media_context ? &*media_context : nullptr));

  const bool had_enclosing_rule = enclosing_rule_selector.has_value();
  const bool was_excluded = context.has(ContextFlags::STYLE_RULE_EXCLUDED);
  {
    ContextFlagsScope in_rule(context, ContextFlags::STYLE_RULE_EXCLUDED, false);
    std::optional<ExtendedSelector> outer_rule = std::exchange(enclosing_rule_selector, selector);
    const CssTreeIdx node = TOVIN_TRY(add_child(CssStyleRule{std::move(selector)}));
    const CssTreeIdx outer_parent = std::exchange(current_parent, node);
    TOVIN_TRY(run_body_in_new_scope(rule.body()));
    current_parent = outer_parent;
    enclosing_rule_selector = std::move(outer_rule);
  }

  // A top-level rule ends a group: a blank line follows the last output at this level.
  if (was_excluded || !had_enclosing_rule) {
    if (std::optional<CssTreeIdx> last = TOVIN_TRY(tree.last_child(current_parent))) {
      TOVIN_TRY(tree.set_group_end(*last));
    }
  }
  return StmtOutcome();
}

Result<SelectorList> Visitor::parse_style_rule_selector(std::string_view text, SourceSpan span) {
  const bool allowed = !in_plain_css;
  if (std::optional<SelectorList> known = selector_memo->find(text, allowed, allowed, span)) return std::move(*known);
  if (std::optional<SelectorList> plain = parse_plain_selector_list(text, allowed, allowed, span)) {
    if (selector_memo->read_again(text, allowed, allowed)) selector_memo->remember(text, allowed, allowed, *plain);
    return std::move(*plain);
  }
  return parse_selector_in_full(text, allowed, allowed, span);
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
  const CssTreeIdx outer_parent = std::exchange(current_parent, node);
  TOVIN_TRY(run_body_in_new_scope(rule.body()));
  current_parent = outer_parent;
  return StmtOutcome();
}

namespace {

// Empty lists, maps and argument lists are blank but still make a declaration, so that
// writing it reports that they have no CSS form.
bool style_value_makes_declaration(const SassValue& value) {
  if (!value.is_blank()) return true;
  switch (value.kind()) {
    case SassValue::Kind::List:
      return value.list_elems().empty();
    case SassValue::Kind::Map:
      return value.as_map().empty();
    case SassValue::Kind::ArgList:
      return value.as_list().empty();
    case SassValue::Kind::True:
    case SassValue::Kind::False:
    case SassValue::Kind::Null:
    case SassValue::Kind::Dimension:
    case SassValue::Kind::Color:
    case SassValue::Kind::String:
    case SassValue::Kind::FunctionRef:
    case SassValue::Kind::Calculation:
      return false;
  }
  return false;
}

}  // namespace

Result<StmtOutcome> Visitor::visit_style(const AstStyle& style) {
  const bool allowed = context.has(ContextFlags::KEYFRAMES_BODY | ContextFlags::AT_RULE_BODY) ||
                       (!context.has(ContextFlags::STYLE_RULE_EXCLUDED) && enclosing_rule_selector);
  if (!allowed) return SassError::from_text("Declarations may only be used within style rules.", style.span());

  // A plain name comes interned from the parse.
  const InternedString plain_name = style.plain_name();
  std::string storage;
  std::string_view name;
  if (!plain_name.is_null()) {
    name = plain_name.as_str();
  } else {
    name = TOVIN_TRY(interpolation_to_text_view(style.name(), /*trim=*/false, storage));
  }
  const bool is_custom_property = style.name().initial_plain_text().starts_with("--");
  if (enclosing_declaration) {
    std::string full = *enclosing_declaration;
    full += '-';
    full += name;
    storage = std::move(full);
    name = storage;
  }

  if (style.has_value()) {
    // A plain-text value is the unquoted string it spells, taking a level as its literal would.
    SassValue value;
    if (const std::optional<std::string_view> plain_value = style.plain_value()) {
      auto level = TOVIN_TRY(depth_guard.enter_lazy([&] { return style.value_span(); }));
      value = SassValue::unquoted(std::string(*plain_value));
    } else {
      value = TOVIN_TRY(visit_expr(style.value_expression()->node));
    }
    if (style_value_makes_declaration(value)) {
      const InternedString key =
          plain_name.is_null() || enclosing_declaration ? InternedString::intern_view(name) : plain_name;
      tree.add_stmt(CssDeclaration(key, std::move(value), style.value_span(), is_custom_property), current_parent);
    } else if (name.starts_with("--")) {
      return SassError::from_text("Custom property values may not be empty.", style.span());
    }
  }

  if (!style.body().empty()) {
    std::optional<std::string> outer = std::exchange(enclosing_declaration, std::string(name));
    TOVIN_TRY(run_body_in_new_scope(style.body()));
    enclosing_declaration = std::move(outer);
  }
  return StmtOutcome();
}

}  // namespace tovin
