#include "evaluate/visitor.h"

#include <string_view>
#include <utility>

#include "ast/interpolation.h"
#include "ast/stylesheet.h"
#include "error/sass_error.h"
#include "evaluate/selector_memo.h"
#include "evaluate/module/configuration.h"
#include "evaluate/module/module.h"
#include "selector/extend/extension_store.h"

namespace tovin {

ErrorPtr not_supported_yet_error(std::string_view what, SourceSpan span) {
  std::string message(what);
  message += " is not supported yet.";
  return SassError::from_message(std::move(message), span);
}

Visitor::Visitor(const CompileOptions& options, SourceMap& source_map, SourceSpan start_span,
                 EnvironmentPtr environment, std::unique_ptr<ExtensionStore> extension_store)
    : environment(std::move(environment)),
      extension_store(std::move(extension_store)),
      options(options),
      source_map(source_map),
      start_span(start_span),
      scope_maps(this->environment->registry()),
      selector_memo(std::make_unique<SelectorMemo>()),
      loader(*this) {}

Visitor::~Visitor() { scope_maps->release_all(); }

Status Visitor::visit_stylesheet(const Stylesheet& stylesheet) {
  loader.mark_active(stylesheet.url);
  const bool was_plain_css = std::exchange(in_plain_css, stylesheet.is_plain_css);
  std::string previous_url = std::exchange(current_url, stylesheet.url);
  // Shared only when Rc handles hold it; a stylesheet held otherwise must outlive the run.
  StylesheetPtr previous_stylesheet = std::exchange(
      current_stylesheet, stylesheet.ref_count() > 0 ? StylesheetPtr::share(&stylesheet) : StylesheetPtr());
  TOVIN_TRY(run_body_discarding_values(stylesheet.body));
  current_stylesheet = std::move(previous_stylesheet);
  current_url = std::move(previous_url);
  in_plain_css = was_plain_css;
  loader.unmark_active(stylesheet.url);
  return ok_status();
}

Status Visitor::run_body_discarding_values(const AstBody& body) {
  for (const AstStmt& stmt : body) TOVIN_TRY(visit_stmt(stmt));
  return ok_status();
}

namespace {

bool interpolation_trim_is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

}  // namespace

Result<std::string> Visitor::interpolation_to_text(const Interpolation& interpolation, bool trim) {
  std::string storage;
  std::string_view text = TOVIN_TRY(interpolation_to_text_view(interpolation, trim, storage));
  if (text.data() == storage.data() && text.size() == storage.size()) return storage;
  return std::string(text);
}

Result<std::string_view> Visitor::interpolation_to_text_view(const Interpolation& interpolation, bool trim,
                                                             std::string& storage) {
  std::string_view text;
  if (std::optional<std::string_view> plain = interpolation.as_plain()) {
    // Most selectors and names hold no interpolation: their text is read where it lies.
    text = *plain;
  } else {
    TOVIN_TRY(append_interpolation(interpolation, storage));
    text = storage;
  }
  if (!trim) return text;
  size_t first = 0;
  while (first < text.size() && interpolation_trim_is_space(text[first])) ++first;
  if (first == text.size()) return std::string_view();
  size_t last = text.size() - 1;
  while (interpolation_trim_is_space(text[last])) --last;
  size_t end = last + 1;
  // "a\ " keeps its escaped space.
  if (text[last] == '\\' && last != 0 && end < text.size()) ++end;
  return text.substr(first, end - first);
}

Result<CssTreeIdx> Visitor::add_child(CssStmt stmt) {
  const CssTreeIdx parent = TOVIN_TRY(child_parent());
  return tree.add_stmt(std::move(stmt), parent);
}

Result<CssTreeIdx> Visitor::add_child(CssStyleRule rule) {
  const CssTreeIdx parent = TOVIN_TRY(child_parent());
  return tree.add_stmt(std::move(rule), parent);
}

Result<CssTreeIdx> Visitor::add_with_later_sibling_check(CssStmt stmt, CssTreeIdx parent) {
  parent = TOVIN_TRY(open_parent(parent));
  return tree.add_stmt(std::move(stmt), parent);
}

Result<CssTreeIdx> Visitor::child_parent() {
  CssTreeIdx parent = current_parent;
  while (parent != CssTree::ROOT && TOVIN_TRY(tree.is_style_rule(parent))) parent = TOVIN_TRY(tree.parent_of(parent));
  return open_parent(parent);
}

Result<CssTreeIdx> Visitor::open_parent(CssTreeIdx parent) {
  if (parent == CssTree::ROOT || !TOVIN_TRY(tree.has_later_sibling(parent))) return parent;
  std::optional<CssStmt> copy;
  {
    CssTree::ReadAccess node = TOVIN_TRY(tree.get(parent));
    if (!node.stmt()) return SassError::from_text("internal error: a parent left the output tree.", current_span());
    copy.emplace(TOVIN_TRY(node->copy_without_children()));
  }
  const CssTreeIdx grandparent = TOVIN_TRY(tree.parent_of(parent));
  return tree.add_stmt(std::move(*copy), grandparent);
}

}  // namespace tovin
