#pragma once
// NestedRun: the one guard through which a nested run (a module, an import, a style rule,
// at-root, media and other at-rules, a callable, a content block) replaces parts of the
// visitor's state; it puts back what it replaced when it ends, on an early error return as on
// a normal one.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ast/stylesheet.h"
#include "evaluate/visitor_state.h"
#include "evaluate/module/configuration.h"
#include "evaluate/module/module_loader.h"
#include "selector/extend/extension_store.h"

namespace tovin {

class NestedRun {
 public:
  explicit NestedRun(Visitor& visitor) : visitor_(visitor) {}
  NestedRun(const NestedRun&) = delete;
  NestedRun& operator=(const NestedRun&) = delete;
  // Puts back, in the reverse of the order a run takes them, what was replaced: the
  // statement, the stylesheet, the content block, the scope (left in the environment it was
  // entered in), the environment, the configuration, the output and the flags.
  ~NestedRun() {
    Visitor& v = visitor_;
    if (saved_ & kStatement) v.run_.statement = statement_;
    if (saved_ & kStylesheet) {
      if (marked_active_) v.loader_.unmark_active(v.run_.url);
      v.run_.url = std::move(url_);
      v.run_.stylesheet = std::move(stylesheet_);
      v.run_.plain_css = plain_css_;
    }
    if (saved_ & kContent) content_env_->content = std::move(content_);
    if (saved_ & kScope) v.run_.environment->scopes().exit_scope();
    if (saved_ & kEnvironment) v.run_.environment = std::move(environment_);
    if (saved_ & kConfiguration) v.loader_.configuration() = std::move(configuration_);
    if (saved_ & kExtensionStore) v.out_.extension_store = std::move(extension_store_);
    if (saved_ & kDeclaration) v.out_.enclosing_declaration = std::move(declaration_);
    if (saved_ & kMedia) {
      v.out_.media_context = std::move(media_);
      v.out_.merged_media_sources = std::move(media_sources_);
    }
    if (saved_ & kRuleSelector) v.out_.enclosing_rule_selector = std::move(rule_selector_);
    if (saved_ & kParent) v.out_.current_parent = parent_;
    v.context_.restore_bits(flags_, flag_mask_);
  }

  // Output goes under `parent`.
  void parent(CssTreeIdx parent) {
    if (save(kParent)) parent_ = visitor_.out_.current_parent;
    visitor_.out_.current_parent = parent;
  }
  // The style rule that encloses what runs; none at a module's or an import's top.
  void rule_selector(std::optional<ExtendedSelector> selector) {
    if (save(kRuleSelector)) rule_selector_ = std::move(visitor_.out_.enclosing_rule_selector);
    visitor_.out_.enclosing_rule_selector = std::move(selector);
  }
  // The media queries in force and the ones merged to form them.
  void media(std::optional<std::vector<MediaQuery>> queries, Rc<const MediaQuerySources> sources) {
    if (save(kMedia)) {
      media_ = std::move(visitor_.out_.media_context);
      media_sources_ = std::move(visitor_.out_.merged_media_sources);
    }
    visitor_.out_.media_context = std::move(queries);
    visitor_.out_.merged_media_sources = std::move(sources);
  }
  // The declaration whose nested properties run.
  void declaration(std::optional<std::string> name) {
    if (save(kDeclaration)) declaration_ = std::move(visitor_.out_.enclosing_declaration);
    visitor_.out_.enclosing_declaration = std::move(name);
  }
  // The store that the selectors of what runs are registered in.
  void extension_store(std::unique_ptr<ExtensionStore> store) {
    if (save(kExtensionStore)) extension_store_ = std::move(visitor_.out_.extension_store);
    visitor_.out_.extension_store = std::move(store);
  }
  // Sets or clears the bits of `mask`; exactly those bits are put back, so that an inner change
  // of another bit survives.
  void flags(uint16_t mask, bool on) {
    if (flag_mask_ == 0) flags_ = visitor_.context_;
    flag_mask_ = static_cast<uint16_t>(flag_mask_ | mask);
    visitor_.context_.set_to(mask, on);
  }
  void environment(EnvironmentPtr environment) {
    if (save(kEnvironment)) environment_ = std::move(visitor_.run_.environment);
    visitor_.run_.environment = std::move(environment);
  }
  // A new innermost scope in the environment in force, left before that environment goes back.
  void new_scope() {
    save(kScope);
    visitor_.run_.environment->scopes().enter_new_scope();
  }
  // The content block that the environment in force hands to its @content rules.
  void content(Rc<const ContentClosure> content) {
    if (save(kContent)) {
      content_env_ = visitor_.run_.environment;
      content_ = std::move(content_env_->content);
    }
    content_env_->content = std::move(content);
  }
  // The configuration in force for the modules that what runs loads.
  void configuration(Rc<Configuration> configuration) {
    if (save(kConfiguration)) configuration_ = std::move(visitor_.loader_.configuration());
    visitor_.loader_.configuration() = std::move(configuration);
  }
  // The stylesheet being run, its url and syntax; it counts as being loaded while it runs.
  // Shared only when Rc handles hold it; a stylesheet held otherwise must outlive the run.
  void stylesheet(const Stylesheet& stylesheet) {
    Visitor& v = visitor_;
    if (save(kStylesheet)) {
      url_ = std::move(v.run_.url);
      stylesheet_ = std::move(v.run_.stylesheet);
      plain_css_ = v.run_.plain_css;
    }
    marked_active_ = v.loader_.mark_active(stylesheet.url);
    v.run_.url = stylesheet.url;
    v.run_.stylesheet = stylesheet.ref_count() > 0 ? StylesheetPtr::share(&stylesheet) : StylesheetPtr();
    v.run_.plain_css = stylesheet.is_plain_css;
  }
  // The statement being run, which errors without a span of their own point at.
  void statement(AstStmt stmt) {
    if (save(kStatement)) statement_ = visitor_.run_.statement;
    visitor_.run_.statement = stmt;
  }

 private:
  enum : uint16_t {
    kParent = 1 << 0,
    kRuleSelector = 1 << 1,
    kMedia = 1 << 2,
    kDeclaration = 1 << 3,
    kExtensionStore = 1 << 4,
    kEnvironment = 1 << 5,
    kScope = 1 << 6,
    kContent = 1 << 7,
    kConfiguration = 1 << 8,
    kStylesheet = 1 << 9,
    kStatement = 1 << 10,
  };
  // Notes that `part` is replaced; true the first time, when its value is to be kept.
  bool save(uint16_t part) {
    const bool first = (saved_ & part) == 0;
    saved_ = static_cast<uint16_t>(saved_ | part);
    return first;
  }

  Visitor& visitor_;
  uint16_t saved_ = 0;
  uint16_t flag_mask_ = 0;
  ContextFlags flags_;
  bool plain_css_ = false;
  bool marked_active_ = false;
  CssTreeIdx parent_ = CssTree::ROOT;
  std::optional<AstStmt> statement_;
  std::optional<ExtendedSelector> rule_selector_;
  std::optional<std::vector<MediaQuery>> media_;
  Rc<const MediaQuerySources> media_sources_;
  std::optional<std::string> declaration_;
  std::unique_ptr<ExtensionStore> extension_store_;
  EnvironmentPtr environment_;
  EnvironmentPtr content_env_;
  Rc<const ContentClosure> content_;
  Rc<Configuration> configuration_;
  std::string url_;
  StylesheetPtr stylesheet_;
};

}  // namespace tovin
