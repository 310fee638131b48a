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
#include "evaluate/visitor.h"
#include "parse/query_parser.h"

namespace tovin {
namespace {

std::string at_root_lower_ascii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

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
      return !query.all || query.include;
  }
  return true;
}

}  // namespace

Result<StmtOutcome> Visitor::visit_at_root(const AstAtRootRule& rule) {
  AtRootQuery query = AtRootQuery::default_query();
  if (rule.query) {
    const std::string text = TOVIN_TRY(perform_interpolation(rule.query->node));
    query = TOVIN_TRY(parse_at_root_query_text(text, rule.query->span));
  }

  // The ancestors that stay, nearest first.
  std::vector<CssTreeIdx> kept;
  bool all_kept = true;
  for (CssTreeIdx idx = current_parent; idx != CssTree::ROOT; idx = TOVIN_TRY(tree.parent_of(idx))) {
    CssTree::ReadAccess node = TOVIN_TRY(tree.get(idx));
    if (!node.stmt()) return SassError::from_text("internal error: a parent left the output tree.", rule.span);
    if (at_root_keeps(query, *node.stmt())) {
      kept.push_back(idx);
    } else {
      all_kept = false;
    }
  }

  if (current_parent != CssTree::ROOT && all_kept) {
    TOVIN_TRY(run_body_in_new_scope(rule.body));
    return StmtOutcome();
  }

  CssTreeIdx body_parent = CssTree::ROOT;
  for (auto it = kept.rbegin(); it != kept.rend(); ++it) {
    std::optional<CssStmt> copy;
    {
      CssTree::ReadAccess node = TOVIN_TRY(tree.get(*it));
      copy.emplace(TOVIN_TRY(node->copy_without_children()));
    }
    body_parent = tree.add_stmt(std::move(*copy), body_parent);
  }

  const ContextFlags saved = context;
  if (query.excludes_style_rules()) context.set(ContextFlags::STYLE_RULE_EXCLUDED);
  std::optional<std::vector<MediaQuery>> outer_context;
  Rc<const MediaQuerySources> outer_sources;
  const bool leaves_media = media_context && query.excludes_name("media");
  if (leaves_media) {
    outer_context = std::exchange(media_context, std::nullopt);
    outer_sources = std::exchange(merged_media_sources, nullptr);
  }
  if (context.has(ContextFlags::KEYFRAMES_BODY) && query.excludes_name("keyframes")) {
    context.clear(ContextFlags::KEYFRAMES_BODY);
  }

  const CssTreeIdx outer_parent = std::exchange(current_parent, body_parent);
  TOVIN_TRY(run_body_in_new_scope(rule.body));
  current_parent = outer_parent;

  context.restore_bits(saved, ContextFlags::STYLE_RULE_EXCLUDED | ContextFlags::KEYFRAMES_BODY);
  if (leaves_media) {
    media_context = std::move(outer_context);
    merged_media_sources = std::move(outer_sources);
  }
  return StmtOutcome();
}

}  // namespace tovin
