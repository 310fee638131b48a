// Statement dispatch and the statements that need no Part of their own: variables, comments,
// plain-CSS imports and @return.
#include <optional>
#include <string>
#include <utility>

#include "css/css_records.h"
#include "ast/interpolation.h"
#include "ast/stmt_records.h"
#include "error/sass_error.h"
#include "evaluate/nested_run.h"
#include "evaluate/visitor_state.h"
#include "evaluate/without_slash.h"
#include "evaluate/module/configuration.h"
#include "utils/shortcuts.h"

namespace tovin {

SourceSpan Visitor::span_of(AstExpr expr) const { return own_span(expr).value_or(current_span()); }

SourceSpan Visitor::span_of(AstStmt stmt) const { return own_span(stmt).value_or(current_span()); }

SourceSpan Visitor::current_span() const {
  // Only statements with a span of their own are made current (visit_stmt).
  if (run_.statement) {
    if (std::optional<SourceSpan> span = own_span(*run_.statement)) return *span;
  }
  return start_span_;
}

std::optional<SourceSpan> Visitor::own_span(AstStmt stmt) {
  switch (stmt.kind()) {
    case AstStmt::Kind::If: {
      const AstIf& rule = stmt.get<AstIf>();
      if (rule.if_clauses.empty()) break;
      return own_span(rule.if_clauses.front().condition);
    }
    case AstStmt::Kind::Each:
      return own_span(stmt.get<AstEach>().list);
    case AstStmt::Kind::While:
      return own_span(stmt.get<AstWhile>().condition);
    case AstStmt::Kind::Mixin:
      break;
    case AstStmt::Kind::SilentComment:
      return stmt.get<AstSilentComment>().span;
    case AstStmt::Kind::For: {
      const AstFor& rule = stmt.get<AstFor>();
      return rule.variable.span.merge(rule.to.span);
    }
    case AstStmt::Kind::Return:
      return stmt.get<AstReturn>().span;
    case AstStmt::Kind::RuleSet:
      return stmt.get<AstRuleSet>().span();
    case AstStmt::Kind::Style:
      return stmt.get<AstStyle>().span();
    case AstStmt::Kind::Media:
      return stmt.get<AstMedia>().span;
    case AstStmt::Kind::Include:
      return stmt.get<AstInclude>().span;
    case AstStmt::Kind::VariableDecl:
      return stmt.get<AstVariableDecl>().span;
    case AstStmt::Kind::LoudComment:
      return stmt.get<AstLoudComment>().span;
    case AstStmt::Kind::FunctionDecl:
      return stmt.get<AstFunctionDecl>().name.span;
    case AstStmt::Kind::ContentRule:
      return stmt.get<AstContentRule>().args.span;
    case AstStmt::Kind::Warn:
      return stmt.get<AstWarn>().span;
    case AstStmt::Kind::UnknownAtRule:
      return stmt.get<AstUnknownAtRule>().span;
    case AstStmt::Kind::ErrorRule:
      return stmt.get<AstErrorRule>().span;
    case AstStmt::Kind::Extend:
      return stmt.get<AstExtendRule>().span;
    case AstStmt::Kind::AtRootRule:
      return stmt.get<AstAtRootRule>().span;
    case AstStmt::Kind::Debug:
      return stmt.get<AstDebugRule>().span;
    case AstStmt::Kind::ImportRule: {
      const AstImportRule& rule = stmt.get<AstImportRule>();
      if (rule.imports.empty()) break;
      auto span_of_import = [](const AstImport& import) {
        return import.as_sass() ? import.as_sass()->span : import.as_plain()->span;
      };
      return span_of_import(rule.imports.front()).merge(span_of_import(rule.imports.back()));
    }
    case AstStmt::Kind::Use:
      return stmt.get<AstUseRule>().span;
    case AstStmt::Kind::Forward:
      return stmt.get<AstForwardRule>().span;
    case AstStmt::Kind::Supports:
      return stmt.get<AstSupportsRule>().span;
  }
  return std::nullopt;
}

namespace {

// The kinds for which Visitor::own_span may find no span; it is asked only for these, as every
// statement passes here.
bool visit_stmt_may_lack_span(AstStmt::Kind kind) {
  return kind == AstStmt::Kind::If || kind == AstStmt::Kind::Each || kind == AstStmt::Kind::While ||
         kind == AstStmt::Kind::Mixin || kind == AstStmt::Kind::ImportRule;
}

}  // namespace

Result<StmtOutcome> Visitor::visit_stmt(AstStmt stmt) {
  NestedRun run(*this);
  // The output tree dropped a statement: the one running (still current) added it and went on
  // to its body, where this is the first statement.
  if (out_.tree.overflowed()) [[unlikely]]
    return out_.tree.overflow_error(current_span());
  // A statement with no span of its own leaves the enclosing one current, so that errors
  // without a span point at the nearest place that has one, not at the start of the input.
  if (!visit_stmt_may_lack_span(stmt.kind()) || own_span(stmt)) run.statement(stmt);
  TOVIN_TRY(DepthGuard::check_lazy([&] { return span_of(stmt); }));
  Result<StmtOutcome> outcome = visit_stmt_kind(stmt);
  // Dropped by this statement itself (a declaration, a comment): it is the one located.
  if (out_.tree.overflowed() && outcome.ok()) [[unlikely]]
    outcome = out_.tree.overflow_error(current_span());
  return outcome;
}

Result<StmtOutcome> Visitor::visit_stmt_kind(AstStmt stmt) {
  switch (stmt.kind()) {
    case AstStmt::Kind::If:
      return visit_if(stmt.get<AstIf>());
    case AstStmt::Kind::For:
      return visit_for(stmt.get<AstFor>());
    case AstStmt::Kind::Return:
      return visit_return(stmt.get<AstReturn>());
    case AstStmt::Kind::RuleSet:
      return visit_rule_set(stmt.get<AstRuleSet>());
    case AstStmt::Kind::Style:
      return visit_style(stmt.get<AstStyle>());
    case AstStmt::Kind::Each:
      return visit_each(stmt.get<AstEach>());
    case AstStmt::Kind::Media:
      return visit_media(stmt.get<AstMedia>());
    case AstStmt::Kind::Include:
      return visit_include(stmt.get<AstInclude>());
    case AstStmt::Kind::While:
      return visit_while(stmt.get<AstWhile>());
    case AstStmt::Kind::VariableDecl:
      return visit_variable_decl(stmt.get<AstVariableDecl>());
    case AstStmt::Kind::LoudComment:
      return visit_loud_comment(stmt.get<AstLoudComment>());
    case AstStmt::Kind::SilentComment:
      return StmtOutcome();
    case AstStmt::Kind::FunctionDecl:
      return visit_function_decl(stmt.get<AstFunctionDecl>());
    case AstStmt::Kind::Mixin:
      return visit_mixin_decl(stmt.get<AstMixin>());
    case AstStmt::Kind::ContentRule:
      return visit_content_rule(stmt.get<AstContentRule>());
    case AstStmt::Kind::Warn:
      return visit_warn(stmt.get<AstWarn>());
    case AstStmt::Kind::UnknownAtRule:
      return visit_unknown_at_rule(stmt.get<AstUnknownAtRule>());
    case AstStmt::Kind::ErrorRule:
      return visit_error_rule(stmt.get<AstErrorRule>());
    case AstStmt::Kind::Extend:
      return visit_extend(stmt.get<AstExtendRule>());
    case AstStmt::Kind::AtRootRule:
      return visit_at_root(stmt.get<AstAtRootRule>());
    case AstStmt::Kind::Debug:
      return visit_debug(stmt.get<AstDebugRule>());
    case AstStmt::Kind::ImportRule:
      return visit_import_rule(stmt.get<AstImportRule>());
    case AstStmt::Kind::Use:
      return visit_use(stmt.get<AstUseRule>());
    case AstStmt::Kind::Forward:
      return visit_forward(stmt.get<AstForwardRule>());
    case AstStmt::Kind::Supports:
      return visit_supports_rule(stmt.get<AstSupportsRule>());
  }
  return SassError::from_text("internal error: unknown statement kind.", span_of(stmt));
}

// Shortcut: the hand-over, beside the copying update (the call reads `$x` through get_var as a
// copy and insert_var assigns the result). It applies to `$x: f($x, ...)` as
// AstVariableDecl::updates_itself marks it: a built-in that updates its first argument takes the
// value out of the very slot the result goes back to, so that update loops over a list or a map
// are linear (variable_hand_over.h follows it to the call). When it does not apply, or the call
// reaches anything else, the variable is read and assigned as usual. Compared with the copying
// update by compiler/tests/evaluate/evaluator_shortcuts_test.cpp and compiler/tests/differential/.
Result<StmtOutcome> Visitor::visit_variable_decl(const AstVariableDecl& decl) {
  if (decl.is_guarded) {
    // At a module's top level a configured value wins, and the expression is not evaluated.
    if (!decl.namespace_ && run_.environment->at_global_scope()) {
      if (std::optional<ConfiguredValue> configured = loader_.configuration()->values()->remove(decl.name)) {
        if (!configured->value.is_null()) {
          TOVIN_TRY(run_.environment->insert_var(std::nullopt, decl.name, std::move(configured->value), true,
                                                 context_.has(ContextFlags::GLOBAL_ASSIGNMENT), decl.span));
          return StmtOutcome();
        }
      }
    }
    if (TOVIN_TRY(run_.environment->var_exists(decl.namespace_, decl.name))) {
      SassValue current = TOVIN_TRY(run_.environment->get_var(decl.namespace_, decl.name, decl.span));
      if (!current.is_null()) return StmtOutcome();
    } else if (!decl.namespace_ && (decl.is_global || run_.environment->at_global_scope())) {
      // The assignment would go to a module in view that defines the variable (a `@use ... as
      // *`): the guard asks the same module.
      std::optional<SassValue> in_module = run_.environment->module_var_for_global_assignment(decl.name);
      if (in_module && !in_module->is_null()) return StmtOutcome();
    }
  }
  const bool global_assignment = context_.has(ContextFlags::GLOBAL_ASSIGNMENT);
  if (shortcuts_on() && decl.updates_itself) {
    run_.hand_over = VariableHandOver{&decl.value.get<FunctionCallExpr>(), nullptr, decl.is_global, global_assignment};
  }
  Result<SassValue> evaluated = visit_expr(decl.value);
  run_.hand_over = VariableHandOver();
  SassValue value = TOVIN_TRY(std::move(evaluated));
  drop_slash(value);
  TOVIN_TRY(run_.environment->insert_var(decl.namespace_, decl.name, std::move(value), decl.is_global,
                                         global_assignment, decl.span));
  return StmtOutcome();
}

Result<StmtOutcome> Visitor::visit_loud_comment(const AstLoudComment& comment) {
  // Comments inside a function body produce nothing, and are not even evaluated.
  if (context_.has(ContextFlags::FUNCTION_CALL)) return StmtOutcome();
  std::string text = TOVIN_TRY(perform_interpolation(comment.text));
  out_.tree.add_stmt(CssComment{std::move(text), comment.span}, out_.current_parent);
  return StmtOutcome();
}

Result<StmtOutcome> Visitor::visit_import_rule(const AstImportRule& rule) {
  for (const AstImport& import : rule.imports) {
    if (const AstSassImport* sass = import.as_sass()) {
      TOVIN_TRY(import_sass_stylesheet(*sass));
      continue;
    }
    const AstPlainCssImport& plain = *import.as_plain();
    CssImport css{TOVIN_TRY(interpolation_to_text(plain.url, false)), std::nullopt};
    if (plain.modifiers) css.modifiers = TOVIN_TRY(interpolation_to_text(*plain.modifiers, false));
    if (out_.current_parent == CssTree::ROOT) {
      // Kept apart from the tree, they are held to its limit all the same (on their own).
      if (!out_.tree.has_room_for(out_.top_level_imports.size() + 1)) return out_.tree.overflow_error(plain.span);
      out_.top_level_imports.emplace_back(std::move(css));
    } else {
      out_.tree.add_stmt(std::move(css), out_.current_parent);
    }
  }
  return StmtOutcome();
}

Result<StmtOutcome> Visitor::visit_return(const AstReturn& rule) {
  SassValue value = TOVIN_TRY(visit_expr(rule.val));
  drop_slash(value);
  return StmtOutcome(std::move(value));
}

}  // namespace tovin
