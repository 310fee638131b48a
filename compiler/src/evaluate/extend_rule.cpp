// @extend: each target of the rule becomes an extension of the enclosing style rule's selector.
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "ast/stmt_records.h"
#include "error/sass_error.h"
#include "evaluate/visitor_state.h"
#include "selector/extend/extend_target.h"
#include "evaluate/rule_registry.h"
#include "selector/extend/extension_store.h"
#include "selector/list.h"
#include "selector/selector_parser.h"
#include "selector/simple.h"
#include "utils/shortcuts.h"

namespace tovin {

namespace {

// Suggests extending the compound's simple selectors one by one.
Result<std::string> extend_rule_compound_message(const CompoundSelector& compound, SourceSpan span) {
  std::string message = "compound selectors may no longer be extended.\nConsider `@extend ";
  bool first = true;
  for (const SimpleSelector& simple : compound.components()) {
    if (!first) message += ", ";
    first = false;
    message += TOVIN_TRY(simple.to_text(span));
  }
  message += "` instead.\nSee https://sass-lang.com/documentation/at-rules/extend for details.\n";
  return message;
}

}  // namespace

Result<StmtOutcome> Visitor::visit_extend(const AstExtendRule& rule) {
  if (context_.has(ContextFlags::STYLE_RULE_EXCLUDED) || !out_.enclosing_rule_selector || out_.enclosing_declaration) {
    return SassError::from_text("@extend may only be used within style rules.", rule.span);
  }
  TOVIN_TRY(record_extend(*out_.enclosing_rule_selector, rule));
  return StmtOutcome();
}

Status Visitor::record_extend(const ExtendedSelector& extender, const AstExtendRule& rule) {
  // Nearly every target is plain text, read where it lies.
  std::string storage;
  const std::optional<std::string_view> plain = rule.value.as_plain();
  const std::string_view text =
      plain ? *plain : TOVIN_TRY(interpolation_to_text_view(rule.value, /*trim=*/false, storage));
  const std::vector<MediaQuery>* media = out_.media_context ? &*out_.media_context : nullptr;
  // Shortcut beside the parse below (which reads every target with shortcuts off): one plain
  // simple selector, as most targets are, needs no selector list, and its name is most often
  // that of the rule before (see plain_extend_target).
  if (shortcuts_on()) {
    ExtensionStore& store = out_.rules->store();
    if (const std::optional<SimpleSelector> target = plain_extend_target(text, store.name_before_last_rule())) {
      return store.add_extension(extender, *target, rule.is_optional, media, rule.span);
    }
  }
  const SelectorList targets =
      TOVIN_TRY(parse_selector_from_string(text, /*allows_parent=*/false, /*allows_placeholder=*/true, rule.span));

  for (const ComplexSelector& complex : targets.components) {
    if (complex.components.size() != 1 || !complex.components.front().is_compound()) {
      return SassError::from_text("complex selectors may not be extended.", rule.span);
    }
    const CompoundSelector& compound = complex.components.front().compound();
    if (compound.size() != 1) {
      return SassError::from_message(TOVIN_TRY(extend_rule_compound_message(compound, rule.span)), rule.span);
    }
    // Read again for each target: the store may have rewritten the enclosing rule's list.
    TOVIN_TRY(out_.rules->store().add_extension(extender, compound.components().front(), rule.is_optional, media,
                                                rule.span));
  }
  return ok_status();
}

}  // namespace tovin
