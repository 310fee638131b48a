/*
 * Sets up and tears down the state of one evaluation, runs statement bodies, turns interpolations
 * into text and appends statements to the output tree. A stylesheet's body goes statement by
 * statement through add_plain_declaration or visit_stmt. The add functions first settle the
 * parent, through open_parent, and then pass the new index through added_to_tree, which turns a
 * full tree into an error. They read the shared current parent but do not change it.
 */
#include "evaluate/visitor.h"

#include <memory>
#include <string_view>
#include <utility>

#include "ast/interpolation.h"
#include "ast/stylesheet.h"
#include "error/sass_error.h"
#include "evaluate/nested_run.h"
#include "evaluate/module/module.h"
#include "evaluate/rule_registry.h"
#include "utils/shortcuts.h"

namespace tovin {

// The registry is fetched before the environment is moved away. The visitor's out_, run_, memo_
// and loader_ are not bound yet while this runs, so nothing built here may reach the state through
// them.
Visitor::State::State(Visitor& visitor, EnvironmentPtr environment, SourceSpan start_span) : loader(visitor) {
  memo.scope_maps = environment->registry();
  run.environment = std::move(environment);
  output.rules = std::make_unique<RuleRegistry>(start_span);
}

Visitor::State::~State() = default;

Visitor::Visitor(const CompileOptions& options, SourceMap& source_map, SourceSpan start_span,
                 EnvironmentPtr environment, BuiltinLibrary library)
    : options_(options),
      source_map_(source_map),
      start_span_(start_span),
      builtin_library_(library),
      state_(new State(*this, std::move(environment), start_span)),
      out_(state_->output),
      run_(state_->run),
      memo_(state_->memo),
      loader_(state_->loader) {}

Visitor::~Visitor() {
  // Must come before the delete, since memo_ refers into state_.
  memo_.scope_maps->release_all();
  delete state_;
}

CssTree& Visitor::tree() { return out_.tree; }

std::vector<CssStmt>& Visitor::top_level_imports() { return out_.top_level_imports; }

const EnvironmentPtr& Visitor::environment() const { return run_.environment; }

Status Visitor::visit_stylesheet(const Stylesheet& stylesheet) {
  NestedRun run(*this);
  run.stylesheet(stylesheet);
  return run_body_discarding_values(stylesheet.body);
}

Status Visitor::run_body_discarding_values(const AstBody& body) {
  for (const AstStmt& stmt : body) {
    // Most statements of a rule's body are plain declarations: the shortcut of
    // add_plain_declaration (see style_rule.cpp) spares them the general visit.
    if (stmt.kind() == AstStmt::Kind::Style && add_plain_declaration(stmt.get<AstStyle>())) continue;
    // Only an error ends the loop: a @return value is dropped and the statements after it still
    // run.
    TOVIN_TRY(visit_stmt(stmt));
  }
  return ok_status();
}

namespace {

bool interpolation_trim_is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

}  // namespace

Result<std::string> Visitor::interpolation_to_text(const Interpolation& interpolation, bool trim) {
  std::string storage;
  std::string_view text = TOVIN_TRY(interpolation_to_text_view(interpolation, trim, storage));
  // When the view covers all of `storage`, that string is the result; a trimmed or plain view is
  // copied out.
  if (text.data() == storage.data() && text.size() == storage.size()) return storage;
  return std::string(text);
}

// Shortcut beside append_interpolation into `storage`: while shortcuts_on(), a text without
// interpolation (most selectors and names) is viewed where it lies; anything else, or anything
// with the switch off, is appended part by part. Compared with appending by
// compiler/tests/evaluate/evaluator_shortcuts_test.cpp and compiler/tests/differential/.
Result<std::string_view> Visitor::interpolation_to_text_view(const Interpolation& interpolation, bool trim,
                                                             std::string& storage) {
  // The view points into `interpolation` or `storage`, so both must outlive it. `storage` has to
  // arrive empty, because the text is appended to it and then taken whole.
  std::string_view text;
  if (std::optional<std::string_view> plain = shortcuts_on() ? interpolation.as_plain() : std::nullopt) {
    text = *plain;
  } else {
    TOVIN_TRY(append_interpolation(interpolation, storage));
    text = storage;
  }
  if (!trim) return text;
  size_t first = 0;
  while (first < text.size() && interpolation_trim_is_space(text[first])) ++first;
  // Leaves early on empty or blank text, so that size() - 1 cannot wrap and the backward loop has
  // a character to stop at.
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
  return added_to_tree(out_.tree.add_stmt(std::move(stmt), parent));
}

Result<CssTreeIdx> Visitor::add_child(CssStyleRule&& rule) {
  const CssTreeIdx parent = TOVIN_TRY(child_parent());
  return added_to_tree(out_.tree.add_stmt(std::move(rule), parent));
}

Result<CssTreeIdx> Visitor::add_with_later_sibling_check(CssStmt stmt, CssTreeIdx parent) {
  parent = TOVIN_TRY(open_parent(parent));
  return added_to_tree(out_.tree.add_stmt(std::move(stmt), parent));
}

Result<CssTreeIdx> Visitor::child_parent() {
  // From a style rule inside a media rule this climbs to the media rule; the style rules passed
  // over are not copied.
  CssTreeIdx parent = out_.current_parent;
  CssTree& tree = out_.tree;
  while (parent != CssTree::ROOT && TOVIN_TRY(tree.is_style_rule(parent))) parent = TOVIN_TRY(tree.parent_of(parent));
  return open_parent(parent);
}

// With children P, S under one node, adding to P would print before S, so a copy of P goes after S
// and its index is returned. The caller must use that index: asking again with P opens another
// copy.
Result<CssTreeIdx> Visitor::open_parent(CssTreeIdx parent) {
  if (parent == CssTree::ROOT || !TOVIN_TRY(out_.tree.has_later_sibling(parent))) return parent;
  std::optional<CssStmt> copy;
  {
    // The read access ends with this block, before add_stmt changes the tree.
    CssTree::ReadAccess node = TOVIN_TRY(out_.tree.get(parent));
    if (!node.stmt()) return SassError::from_text("internal error: a parent left the output tree.", current_span());
    copy.emplace(TOVIN_TRY(node->copy_without_children()));
  }
  const CssTreeIdx grandparent = TOVIN_TRY(out_.tree.parent_of(parent));
  return added_to_tree(out_.tree.add_stmt(std::move(*copy), grandparent));
}

Result<CssTreeIdx> Visitor::added_to_tree(CssTreeIdx idx) {
  if (out_.tree.overflowed()) [[unlikely]]
    return out_.tree.overflow_error(current_span());
  return idx;
}

}  // namespace tovin
