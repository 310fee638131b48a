// @media: the query is evaluated, read again as media queries, merged with the queries in force
// and placed past the style rules and the media rules it absorbed.
#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "css/css_records.h"
#include "ast/interpolation.h"
#include "ast/stmt_records.h"
#include "error/sass_error.h"
#include "evaluate/media_query_memo.h"
#include "evaluate/media_query_merge.h"
#include "evaluate/media_query_sources.h"
#include "evaluate/nested_run.h"
#include "evaluate/visitor_state.h"
#include "parse/query_parser.h"
#include "utils/shortcuts.h"

namespace tovin {
namespace {

// Where a new media node goes: past enclosing style rules, and past enclosing media rules whose
// queries were all merged into it.
Result<CssTreeIdx> media_rule_placement_parent(const CssTree& tree, CssTreeIdx start,
                                               const MediaQuerySources* sources) {
  CssTreeIdx parent = start;
  while (parent != CssTree::ROOT) {
    bool passes = false;
    {
      CssTree::ReadAccess node = TOVIN_TRY(tree.get(parent));
      if (!node.stmt()) break;
      switch (node->kind()) {
        case CssStmtKind::StyleRule:
          passes = true;
          break;
        case CssStmtKind::Media: {
          const std::vector<MediaQuery>& queries = node->as_media().queries;
          passes = sources && std::all_of(queries.begin(), queries.end(),
                                          [&](const MediaQuery& q) { return sources->contains(q); });
          break;
        }
        case CssStmtKind::Declaration:
        case CssStmtKind::UnknownAtRule:
        case CssStmtKind::Supports:
        case CssStmtKind::Comment:
        case CssStmtKind::KeyframeBlock:
        case CssStmtKind::Import:
          passes = false;
          break;
      }
    }
    if (!passes) break;
    parent = TOVIN_TRY(tree.parent_of(parent));
  }
  return parent;
}

}  // namespace

Result<StmtOutcome> Visitor::visit_media(const AstMedia& rule) {
  if (out_.enclosing_declaration) {
    return SassError::from_text("Media rules may not be used within nested declarations.", rule.span);
  }
  const std::string text = TOVIN_TRY(perform_interpolation(rule.query));
  std::vector<MediaQuery> parsed;
  // The memo is a shortcut (see media_query_memo.h).
  MediaQueryMemo& memo = memo_.media_query_memo;
  if (const std::vector<MediaQuery>* known = shortcuts_on() ? memo.find(text, rule.query_span) : nullptr) {
    parsed = *known;
  } else {
    parsed = TOVIN_TRY(parse_media_query_list_text(text, rule.query_span));
    if (shortcuts_on()) memo.remember(text, rule.query_span, parsed);
  }

  std::optional<std::vector<MediaQuery>> merged;
  if (out_.media_context) {
    merged = merge_media_query_lists(*out_.media_context, parsed);
    // No device matches both: the rule and its body vanish.
    if (merged && merged->empty()) return StmtOutcome();
  }
  Rc<const MediaQuerySources> sources;
  if (merged) {
    sources = Rc<const MediaQuerySources>::make(out_.merged_media_sources, *out_.media_context, std::move(parsed));
  }
  std::vector<MediaQuery> queries = merged ? std::move(*merged) : std::move(parsed);

  const CssTreeIdx parent = TOVIN_TRY(media_rule_placement_parent(out_.tree, out_.current_parent, sources.get()));
  const CssTreeIdx node = TOVIN_TRY(add_with_later_sibling_check(CssMedia{queries}, parent));

  NestedRun run(*this);
  run.parent(node);
  run.flags(ContextFlags::GLOBAL_ASSIGNMENT, false);
  run.new_scope();
  run.media(std::move(queries), std::move(sources));

  if (!context_.has(ContextFlags::STYLE_RULE_EXCLUDED) && out_.enclosing_rule_selector) {
    TOVIN_TRY(run_body_in_enclosing_rule_copy(rule.body));
  } else {
    TOVIN_TRY(run_body_discarding_values(rule.body));
  }
  return StmtOutcome();
}

}  // namespace tovin
