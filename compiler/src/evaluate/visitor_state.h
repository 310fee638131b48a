#pragma once
// The evaluator's state, grouped by role, for the evaluator's own files: whoever replaces a
// part of it for a nested run does so through a NestedRun (evaluate/nested_run.h).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "ast/expr.h"
#include "ast/media_query.h"
#include "ast/stmt.h"
#include "css/css_stmt.h"
#include "css/css_tree.h"
#include "evaluate/argument_frames.h"
#include "evaluate/environment.h"
#include "evaluate/media_query_memo.h"
#include "evaluate/rule_selector_memo.h"
#include "evaluate/selector_memo.h"
#include "evaluate/stmt_outcome.h"
#include "evaluate/variable_hand_over.h"
#include "evaluate/visitor.h"
#include "evaluate/module/module_loader.h"
#include "selector/extend/extended_selector.h"
#include "value/binary_op.h"
#include "value/value_enums.h"

namespace tovin {

class MediaQuerySources;
class RuleRegistry;

struct Visitor::Output {
  CssTree tree;
  // Where output goes; the root stands for "no parent".
  CssTreeIdx current_parent = CssTree::ROOT;
  // Plain-CSS imports met at the root; written before the tree.
  std::vector<CssStmt> top_level_imports;
  // The selector of the style rule that encloses the statement being run.
  std::optional<ExtendedSelector> enclosing_rule_selector;
  std::optional<std::vector<MediaQuery>> media_context;
  // Queries merged to form media_context; null when the context came from no merge.
  Rc<const MediaQuerySources> merged_media_sources;
  // Full name of the declaration whose nested properties are running.
  std::optional<std::string> enclosing_declaration;
  // The style rules and extensions of the stylesheet being run as a module (the main one's at
  // the top).
  std::unique_ptr<RuleRegistry> rules;
  // How many runs have current_parent replaced. While none has, output goes straight to the top
  // level, and no statement that is running will add under or mark one already there.
  uint32_t parent_runs = 0;
};

struct Visitor::Run {
  EnvironmentPtr environment;
  std::string url = "stdin";
  // The stylesheet being run, which closures and content blocks keep alive.
  StylesheetPtr stylesheet;
  bool plain_css = false;
  std::optional<AstStmt> statement;
  // The assignment `$x: f($x, ...)` being run whose call may take the variable's value.
  VariableHandOver hand_over;
};

struct Visitor::Memo {
  // Spans of the @warn rules already handled, as (begin << 32 | end).
  std::unordered_set<uint64_t> warned_spans;
  // The scope maps of every environment of this compilation; emptied when the visitor goes.
  Rc<ScopeMapRegistry> scope_maps;
  // Style rules' plain selector lists read lately, by text.
  SelectorMemo selector_memo;
  // By rule, the selector list its text last needed the full parser for.
  RuleSelectorMemo rule_selector_memo;
  // By @media rule, the query list its text was last read as.
  MediaQueryMemo media_query_memo;
  // The arguments of the calls running, a record per depth.
  ArgumentFrames argument_frames;
};

struct Visitor::State {
  explicit State(Visitor& visitor, EnvironmentPtr environment, SourceSpan start_span);
  ~State();

  Output output;
  Run run;
  Memo memo;
  ModuleLoader loader;
};

}  // namespace tovin
