// Mixins: their declarations, @include with its content block, and @content.
#include <utility>

#include "ast/arguments.h"
#include "ast/stmt_records.h"
#include "error/sass_error.h"
#include "evaluate/argument_frames.h"
#include "evaluate/argument_result.h"
#include "evaluate/builtin_context.h"
#include "evaluate/content_closure.h"
#include "evaluate/mixin_callable.h"
#include "evaluate/nested_run.h"
#include "evaluate/visitor_state.h"

namespace tovin {

namespace {

// Runs statements in order, dropping the values they yield; the first error ends the run.
Status mixin_include_run_statements(Visitor& visitor, const AstBody& body) {
  for (const AstStmt& stmt : body) TOVIN_TRY(visitor.visit_stmt(stmt));
  return ok_status();
}

ErrorPtr mixin_include_no_content_error(SourceSpan span) {
  return SassError::from_text("Mixin doesn't accept a content block.", span);
}

}  // namespace

Result<StmtOutcome> Visitor::visit_mixin_decl(const AstMixin& decl) {
  run_.environment->insert_mixin(decl.name, Rc<const MixinCallable>::make(MixinCallable::UserDefined{
                                                &decl, run_.stylesheet, run_.environment->new_closure()}));
  return StmtOutcome();
}

Result<StmtOutcome> Visitor::visit_include(const AstInclude& include) {
  // Held while it runs: the body may replace the mixin in its scope.
  const Rc<const MixinCallable> mixin =
      TOVIN_TRY(run_.environment->get_mixin(include.namespace_, include.name.node, include.name.span));

  if (const BuiltinMixinFn* builtin = mixin->as_builtin()) {
    if (include.content) return mixin_include_no_content_error(include.span);
    ArgumentFrames::Lease evaluated(argument_frames());
    TOVIN_TRY(evaluate_arguments(include.args, include.name.span, *evaluated));
    EvaluatorBuiltinContext builtin_context(*this);
    TOVIN_TRY((*builtin)(std::move(*evaluated), builtin_context));
    return StmtOutcome();
  }

  const MixinCallable::UserDefined& user = *mixin->as_user_defined();
  const AstMixin& decl = *user.decl;
  if (include.content && !decl.has_content) return mixin_include_no_content_error(include.span);
  NestedRun in_mixin(*this);
  in_mixin.flags(ContextFlags::MIXIN_BODY, true);
  // A block's environment is taken like a call's, and handed back once nothing kept the block.
  const EnvironmentPtr includer = include.content ? run_.environment : EnvironmentPtr();
  Rc<ContentClosure> content;
  if (include.content) {
    content = Rc<ContentClosure>::make(include.content, run_.stylesheet, includer->call_environment());
  }
  ArgumentFrames::Lease evaluated(argument_frames());
  TOVIN_TRY(evaluate_arguments(include.args, include.name.span, *evaluated));
  auto body = [&]() -> Result<StmtOutcome> {
    // The mixin's own environment holds the block for the @content rules of its body.
    NestedRun with_content(*this);
    with_content.content(content);
    TOVIN_TRY(mixin_include_run_statements(*this, decl.body));
    return StmtOutcome();
  };
  TOVIN_TRY(run_user_defined_callable(std::move(*evaluated), decl.args, user.env, include.name.span, body));
  if (content && content.unique()) includer->end_call(std::move(content->env));
  return StmtOutcome();
}

Result<StmtOutcome> Visitor::visit_content_rule(const AstContentRule& rule) {
  if (!run_.environment->content) return StmtOutcome();
  // Held while it runs: the block may run a mixin that replaces this environment's content.
  const Rc<const ContentClosure> content = run_.environment->content;
  ArgumentFrames::Lease evaluated(argument_frames());
  TOVIN_TRY(evaluate_arguments(rule.args, rule.args.span, *evaluated));
  auto body = [&]() -> Result<StmtOutcome> {
    TOVIN_TRY(mixin_include_run_statements(*this, content->block->body));
    return StmtOutcome();
  };
  TOVIN_TRY(
      run_user_defined_callable(std::move(*evaluated), content->block->args, content->env, rule.args.span, body));
  return StmtOutcome();
}

}  // namespace tovin
