// @at-root: the body leaves the enclosing rules its query excludes; the ones it keeps are
// repeated around it at the root, nested as before.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ast/at_root_query.h"
#include "css/css_records.h"
#include "ast/interpolation.h"
#include "ast/stmt_records.h"
#include "error/sass_error.h"
#include "evaluate/media_query_sources.h"
#include "evaluate/nested_run.h"
#include "evaluate/visitor_state.h"
#include "parse/query_parser.h"

namespace tovin {
namespace {

// Only the letters A to Z change, so "Font-FACE" becomes "font-face" while the bytes of non-ASCII
// text stay as they are.
std::string at_root_lower_ascii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// Tells whether the query lets an enclosing statement stay around the body. An unknown at-rule is
// looked up by its lowercased name, so the case it was written in does not matter.
bool at_root_keeps(const AtRootQuery& query, const CssStmtRef& stmt) {
  switch (stmt.kind()) {
    case CssStmtKind::StyleRule:
      return !query.excludes_style_rules();
    case CssStmtKind::Media:
      return !query.excludes_name("media");
    case CssStmtKind::Supports:
      return !query.excludes_name("supports");
    case CssStmtKind::UnknownAtRule:
      return !query.excludes_name(at_root_lower_ascii(stmt.as_unknown_at_rule().name));
    case CssStmtKind::Declaration:
    case CssStmtKind::Comment:
    case CssStmtKind::KeyframeBlock:
    case CssStmtKind::Import:
      // These kinds have no name to look up here, so they stay unless the query covers `all`
      // without being an including one.
      return !query.all || query.include;
  }
  return true;
}

}  // namespace

Result<StmtOutcome> Visitor::visit_at_root(const AstAtRootRule& rule) {
  AtRootQuery query = AtRootQuery::default_query();
  if (rule.query) {
    // The query may contain interpolation, so it has to become plain text before it can be parsed.
    const std::string text = TOVIN_TRY(perform_interpolation(rule.query->node));
    query = TOVIN_TRY(parse_at_root_query_text(text, rule.query->span));
  }

  // The ancestors that stay, nearest first.
  std::vector<CssTreeIdx> kept;
  bool all_kept = true;
  // The walk goes from the current parent up to the root, which is never tested or copied itself.
  for (CssTreeIdx idx = out_.current_parent; idx != CssTree::ROOT; idx = TOVIN_TRY(out_.tree.parent_of(idx))) {
    CssTree::ReadAccess node = TOVIN_TRY(out_.tree.get(idx));
    if (!node.stmt()) return SassError::from_text("internal error: a parent left the output tree.", rule.span);
    if (at_root_keeps(query, *node.stmt())) {
      kept.push_back(idx);
    } else {
      all_kept = false;
    }
  }

  // With nothing excluded the body runs in place and no ancestor is copied. Directly at the root
  // the loop never ran and all_kept is still true, hence the separate test for the root.
  if (out_.current_parent != CssTree::ROOT && all_kept) {
    TOVIN_TRY(run_body_in_new_scope(rule.body));
    return StmtOutcome();
  }

  CssTreeIdx body_parent = CssTree::ROOT;
  // Outermost first, because each copy is the parent of the next: a kept style rule inside a kept
  // media rule gives the media copy under the root, then the rule copy in it.
  for (auto it = kept.rbegin(); it != kept.rend(); ++it) {
    std::optional<CssStmt> copy;
    {
      // The read access ends with this block, before add_stmt changes the tree; the copy outlives
      // it in the optional.
      CssTree::ReadAccess node = TOVIN_TRY(out_.tree.get(*it));
      copy.emplace(TOVIN_TRY(node->copy_without_children()));
    }
    body_parent = out_.tree.add_stmt(std::move(*copy), body_parent);
  }

  NestedRun run(*this);
  // This flag stops run_at_rule_body and run_supports_body from repeating the excluded selector
  // inside at-rules in the body.
  if (query.excludes_style_rules()) run.flags(ContextFlags::STYLE_RULE_EXCLUDED, true);
  if (out_.media_context && query.excludes_name("media")) run.media(std::nullopt, nullptr);
  if (context_.has(ContextFlags::KEYFRAMES_BODY) && query.excludes_name("keyframes")) {
    run.flags(ContextFlags::KEYFRAMES_BODY, false);
  }
  run.parent(body_parent);
  TOVIN_TRY(run_body_in_new_scope(rule.body));
  return StmtOutcome();
}

}  // namespace tovin
