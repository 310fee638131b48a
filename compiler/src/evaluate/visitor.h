#pragma once
// The evaluator: runs a parsed stylesheet's statements and evaluates its expressions into the
// CSS output tree. Its state is private, grouped by role in evaluate/visitor_state.h.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ast/forward.h"
#include "error/result.h"
#include "evaluate/builtin_library.h"
#include "evaluate/context_flags.h"
#include "evaluate/depth_guard.h"
#include "evaluate/forward.h"
#include "selector/forward.h"
#include "source/source_span.h"
#include "utils/function_ref.h"

namespace tovin {

class CalculationArg;
class Configuration;
class CssStmt;
class CssTree;
class Module;
class ModuleLoader;
class NestedRun;
class SassValue;
class SourceMap;
struct CallArguments;
struct CompileOptions;
struct CssStyleRule;
struct SassFunction;
struct SelectorList;
struct VisitorTestAccess;
enum class BinaryOp : uint8_t;
enum class QuoteKind : uint8_t;
enum class UnaryOp : uint8_t;

using CssTreeIdx = size_t;                     // as css/css_tree.h names it
using EnvironmentPtr = Rc<Environment>;        // as evaluate/environment.h names it
using StmtOutcome = std::optional<SassValue>;  // as evaluate/stmt_outcome.h names it

// The evaluator for one compilation. The compilation hands it the stylesheet and takes out the
// tree and the top-level imports; built-in functions reach it only through
// EvaluatorBuiltinContext. Statements are dispatched in visit_stmt.cpp, expressions in visit_expr.cpp.
class Visitor {
 public:
  // A fresh state: output at the root, GLOBAL_ASSIGNMENT set, empty tree and caches. The
  // built-in functions and modules are those of `library`; by default there are none.
  Visitor(const CompileOptions& options, SourceMap& source_map, SourceSpan start_span, EnvironmentPtr environment,
          BuiltinLibrary library = {});
  Visitor(const Visitor&) = delete;
  Visitor& operator=(const Visitor&) = delete;
  // Breaks the cycles between closures and the scopes they capture, in every environment made
  // with this compilation's scope maps.
  ~Visitor();

  // --- What the compilation takes out --------------------------------------------------------
  CssTree& tree();
  // Plain-CSS imports met at the root; written before the tree.
  std::vector<CssStmt>& top_level_imports();

  // --- Running -------------------------------------------------------------------------------
  // Runs the stylesheet's statements in order; values of @return are dropped. The stylesheet
  // is normally held through a StylesheetPtr, which closures made while it runs keep.
  Status visit_stylesheet(const Stylesheet& stylesheet);
  Result<StmtOutcome> visit_stmt(AstStmt stmt);
  Result<SassValue> visit_expr(AstExpr expr);
  // The value as CSS text in the output style; with QuoteKind::None strings lose their quotes.
  Result<std::string> serialize(const SassValue& value, QuoteKind quote, SourceSpan span);
  // Into `out`, the empty record of the caller's frame, so that the values go from where they
  // are evaluated to the callable without a move of the whole set on the way.
  Status evaluate_maybe_arguments(CallArguments&& arguments, SourceSpan span, ArgumentResult& out);
  // The records that calls take their evaluated arguments in, one per depth.
  ArgumentFrames& argument_frames();
  // Appends past enclosing style rules, opening a copy of the parent when the tree has moved on
  // past it, so that output keeps source order.
  Result<CssTreeIdx> add_child(CssStmt stmt);
  // The same for a style rule, whose record goes into the tree without passing through a
  // `CssStmt`.
  Result<CssTreeIdx> add_child(CssStyleRule&& rule);

 private:
  friend class ModuleLoader;
  friend class NestedRun;
  friend struct VisitorTestAccess;
  friend class EvaluatorBuiltinContext;

  // --- What built-in functions read, through EvaluatorBuiltinContext ------------------------
  const CompileOptions& options() const { return options_; }
  SourceMap& source_map() const { return source_map_; }
  // The environment of the statement being run.
  const EnvironmentPtr& environment() const;
  ContextFlags context() const { return context_; }
  // meta.load-css: the stylesheet `url` names run here, in the scope here, as @import runs a
  // stylesheet; its module rules bind namespaces and forwards of its own.
  Status load_css(std::string_view url, SourceSpan span);
  Result<SassValue> run_function_callable(const SassFunction& function, CallArguments&& arguments, SourceSpan span);


  // --- Modules: @use, @forward and Sass @import (evaluate/module/) ----------------------------
  // Runs the stylesheet as the module `key` names, once per compilation: a second request
  // for the same key gets the module built the first time. Without a configuration the one
  // in force stays.
  Result<Rc<Module>> execute_module(const StylesheetPtr& stylesheet, Rc<Configuration> configuration,
                                    const std::string& key);
  // Loads a built-in or stylesheet module with the configuration (or the one in force, when
  // null) and hands it to `use`. "Module loop: ..." when the module is being loaded already.
  Status load_module(std::string_view url, const Rc<Configuration>& configuration, SourceSpan span,
                     FunctionRef<Status(const Rc<Module>&)> use);
  Result<StmtOutcome> visit_use(const AstUseRule& rule);
  Result<StmtOutcome> visit_forward(const AstForwardRule& rule);
  // Runs an imported stylesheet as if it stood at the rule.
  Status import_sass_stylesheet(const AstSassImport& import);
  // The loaded stylesheet of an @import run where the rule stands; what it forwards joins the
  // importer's members.
  Status run_import(const Stylesheet& stylesheet);

  // --- Statements ----------------------------------------------------------------------------
  // Runs a body in order, dropping values; the first error ends it.
  Status run_body_discarding_values(const AstBody& body);
  // The interpolation's text; with `trim`, without leading and trailing whitespace (an escaped
  // space at the end stays).
  Result<std::string> interpolation_to_text(const Interpolation& interpolation, bool trim);
  // The same as a view: of the interpolation's own text when it holds no expression, else of
  // `storage`, which receives the evaluated text.
  Result<std::string_view> interpolation_to_text_view(const Interpolation& interpolation, bool trim,
                                                      std::string& storage);
  // Appends under `parent`, first opening a copy of it when it already has a later sibling.
  Result<CssTreeIdx> add_with_later_sibling_check(CssStmt stmt, CssTreeIdx parent);

  // --- Media, at-root, supports and unknown at-rules ----------------------------------------
  Result<StmtOutcome> visit_media(const AstMedia& rule);
  Result<StmtOutcome> visit_at_root(const AstAtRootRule& rule);
  Result<StmtOutcome> visit_unknown_at_rule(const AstUnknownAtRule& rule);
  Result<StmtOutcome> visit_supports_rule(const AstSupportsRule& rule);
  // Run the body of an unknown at-rule / a @supports rule that is already `current_parent`,
  // inside a copy of the enclosing style rule when there is one to keep.
  Status run_at_rule_body(const AstBody& body);
  Status run_supports_body(const AstBody& body);
  // Runs a body under a childless copy of the enclosing style rule, appended under
  // `current_parent`, so that its declarations keep their selector.
  Status run_body_in_enclosing_rule_copy(const AstBody& body);
  // A style rule inside @keyframes: a block of keyframe selectors read from `text`.
  Result<StmtOutcome> visit_keyframe_block(const AstRuleSet& rule, std::string_view text);

  // --- Expressions ---------------------------------------------------------------------------
  Result<SassValue> evaluate_binary_op(AstExpr lhs, BinaryOp op, AstExpr rhs, bool allows_slash, SourceSpan span);
  Result<SassValue> visit_unary_op(UnaryOp op, AstExpr operand, SourceSpan span);
  Result<std::string> evaluate_to_css(AstExpr expr, QuoteKind quote, SourceSpan span);
  Result<std::string> perform_interpolation(const Interpolation& interpolation);
  Result<std::string> visit_supports_condition(const AstSupportsCondition& condition);

  // --- Calculations --------------------------------------------------------------------------
  // calc(), min(), max() or clamp(): a number when it can be worked out now, else a calculation
  // value. Errors are located at the calculation.
  Result<SassValue> visit_calculation(const CalculationExpr& calculation);
  // One operand, with + - * / folded where the units allow; `in_min_or_max` lets a unitless
  // number meet one with units.
  Result<CalculationArg> visit_calculation_arg(AstExpr expr, bool in_min_or_max, SourceSpan span);

  // --- Calls: arguments, functions, mixins and content blocks --------------------------------
  // The invocation's values, into the fresh `out`; `span` locates argument errors unless a rest
  // argument was passed.
  Status evaluate_arguments(const ArgumentInvocation& invocation, SourceSpan span, ArgumentResult& out);
  // Binds the arguments to `declaration` in a new scope of a closure of `closure` and runs
  // `body` there; the environment, the scope and GLOBAL_ASSIGNMENT are restored on every path.
  // `span` locates the unused-keyword error and a too deep call. The arguments are consumed.
  Result<StmtOutcome> run_user_defined_callable(ArgumentResult&& arguments, const ArgumentDeclaration& declaration,
                                                const EnvironmentPtr& closure, SourceSpan span,
                                                FunctionRef<Result<StmtOutcome>()> body);
  Result<SassValue> visit_function_call(const FunctionCallExpr& call);
  Result<SassValue> visit_interpolated_function(const InterpolatedFunction& call);
  Result<StmtOutcome> visit_function_decl(const AstFunctionDecl& decl);
  Result<StmtOutcome> visit_mixin_decl(const AstMixin& decl);
  Result<StmtOutcome> visit_include(const AstInclude& include);
  Result<StmtOutcome> visit_content_rule(const AstContentRule& rule);

  // The dispatch over the kinds, which runs for every expression: each case hands over to a
  // function of its own, so that the dispatch itself sets up no frame.
  Result<SassValue> visit_expr_kind(AstExpr expr);
  Result<SassValue> visit_binary_op(const BinaryOpExpr& op);
  Result<SassValue> visit_number(const NumberExpr& number);
  Result<SassValue> visit_color(const ColorLiteral& color);
  Result<SassValue> visit_supports_expr(const AstSupportsCondition& condition);
  Result<SassValue> visit_variable(const VariableExpr& variable);
  // Where a scope keeps the value of `expr`, for a caller that copies it at once (see
  // evaluate/variable_in_scope.h); null when `expr` is to be evaluated.
  const SassValue* variable_in_scope(AstExpr expr);
  Result<SassValue> unknown_expression_kind();
  Result<SassValue> visit_list(const ListExpr& list);
  Result<SassValue> visit_map_literal(const AstSassMap& map);
  Result<SassValue> visit_parent_selector();
  Result<SassValue> visit_string(const StringLiteral& literal);
  Result<SassValue> visit_ternary(const Ternary& ternary);
  Status append_interpolation(const Interpolation& interpolation, std::string& out);
  Result<std::string> parenthesize_supports_condition(const AstSupportsCondition& condition,
                                                      const std::string_view* enclosing_operator);

  Result<StmtOutcome> visit_stmt_kind(AstStmt stmt);
  Result<StmtOutcome> visit_variable_decl(const AstVariableDecl& decl);
  Result<StmtOutcome> visit_loud_comment(const AstLoudComment& comment);
  Result<StmtOutcome> visit_import_rule(const AstImportRule& rule);
  Result<StmtOutcome> visit_return(const AstReturn& rule);
  Result<StmtOutcome> visit_rule_set(const AstRuleSet& rule);
  Result<StmtOutcome> visit_style(const AstStyle& style);
  // Adds a declaration of plain text as visit_stmt() would, when nothing about it can fail or
  // needs the statement's own run; false, having done nothing, otherwise.
  bool add_plain_declaration(const AstStyle& style);
  // Whether a declaration may stand here: in a declaration's body, or in a style rule's.
  bool declaration_allowed() const;
  // Runs a nested body in a scope of its own with GLOBAL_ASSIGNMENT cleared.
  Status run_body_in_new_scope(const AstBody& body);
  // A style rule's selector text at `span` as a list, "&" not resolved yet: remembered when it
  // was read lately or at this rule, else parsed (and remembered). `may_contain_parent` is cleared
  // when the list is known to hold no "&".
  Result<SelectorList> parse_style_rule_selector(std::string_view text, SourceSpan span, bool& may_contain_parent);
  // Where `add_child` appends: the nearest of `current_parent` and its ancestors that is not a
  // style rule, opened as `open_parent` does.
  Result<CssTreeIdx> child_parent();
  // `parent`, or a childless copy of it appended after it when it has a later sibling.
  Result<CssTreeIdx> open_parent(CssTreeIdx parent);
  // The index a statement was just added at, or, when the output tree was full and dropped it,
  // the tree's error at the statement being run: a body is not run under a statement left out.
  Result<CssTreeIdx> added_to_tree(CssTreeIdx idx);

  // Control flow (@if, @for, @each, @while) and the rules for messages and extension (@warn,
  // @debug, @error, @extend).
  Result<StmtOutcome> visit_if(const AstIf& rule);
  Result<StmtOutcome> visit_for(const AstFor& rule);
  Result<StmtOutcome> visit_each(const AstEach& rule);
  Result<StmtOutcome> visit_while(const AstWhile& rule);
  // Runs a control-flow body in the current scope; the first @return value ends it and is the
  // outcome.
  Result<StmtOutcome> run_control_flow_body(const AstBody& body);
  Result<StmtOutcome> visit_warn(const AstWarn& rule);
  Result<StmtOutcome> visit_debug(const AstDebugRule& rule);
  Result<StmtOutcome> visit_error_rule(const AstErrorRule& rule);
  Result<StmtOutcome> visit_extend(const AstExtendRule& rule);
  // The extensions of `rule`, with the rule of `extender` enclosing it, past the check that it
  // stands in a style rule.
  Status record_extend(const ExtendedSelector& extender, const AstExtendRule& rule);

  // The span an expression carries itself, if its kind has one.
  static std::optional<SourceSpan> own_span(AstExpr expr);
  // The span a statement carries itself. A mixin declaration has none; the control rules take
  // their expression's, which a literal lacks.
  static std::optional<SourceSpan> own_span(AstStmt stmt);
  // Where an expression or statement reports its own errors: its span, else current_span().
  SourceSpan span_of(AstExpr expr) const;
  SourceSpan span_of(AstStmt stmt) const;
  // The span of the innermost statement being run that has one, worked out only when an error
  // needs it; the start of the input when none has.
  SourceSpan current_span() const;

  // --- State ---------------------------------------------------------------------------------
  // The groups, defined in evaluate/visitor_state.h.
  struct Output;  // where output goes: the tree, the parent, the enclosing rule, media, declaration
  struct Run;     // the stylesheet being run: its environment, URL, syntax and statement
  struct Memo;    // what the compilation remembers: warnings given, scope maps, selectors read
  struct State;

  const CompileOptions& options_;
  SourceMap& source_map_;
  // The empty span at the start of the input; for errors no statement locates.
  const SourceSpan start_span_;
  // What kind of body is running.
  ContextFlags context_;
  // The built-in functions and modules, handed over by the top of the compiler.
  const BuiltinLibrary builtin_library_;
  // Owned; the references below name its groups.
  State* const state_;
  Output& out_;
  Run& run_;
  Memo& memo_;
  ModuleLoader& loader_;
};

}  // namespace tovin
