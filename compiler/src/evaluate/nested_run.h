#pragma once
// NestedRun: the one guard through which a nested run (a module, an import, a style rule,
// at-root, media and other at-rules, a callable, a content block) replaces parts of the
// visitor's state; it puts back what it replaced when it ends, on an early error return as on
// a normal one.
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ast/stylesheet.h"
#include "evaluate/media_query_sources.h"
#include "evaluate/visitor_state.h"
#include "evaluate/module/configuration.h"
#include "evaluate/module/module_loader.h"
#include "evaluate/rule_registry.h"

namespace tovin {

class NestedRun {
 public:
  explicit NestedRun(Visitor& visitor) : visitor_(visitor) {}
  NestedRun(const NestedRun&) = delete;
  NestedRun& operator=(const NestedRun&) = delete;
  ~NestedRun() {
    // Every statement's run replaces the statement alone: that part is put back here.
    if (saved_ & kStatement) visitor_.run_.statement = statement_;
    if ((saved_ & ~kStatement) != 0) put_back();
    if (flag_mask_ != 0) visitor_.context_.restore_bits(flags_, flag_mask_);
  }

  // Output goes under `parent`.
  void parent(CssTreeIdx parent) {
    if (save(kParent)) {
      parent_ = visitor_.out_.current_parent;
      ++visitor_.out_.parent_runs;
    }
    visitor_.out_.current_parent = parent;
  }
  // The style rule that encloses what runs; none at a module's or an import's top.
  void rule_selector(std::optional<ExtendedSelector> selector) {
    if (save(kRuleSelector)) rule_selector_.keep(std::move(visitor_.out_.enclosing_rule_selector));
    visitor_.out_.enclosing_rule_selector = std::move(selector);
  }
  // The media queries in force and the ones merged to form them.
  void media(std::optional<std::vector<MediaQuery>> queries, Rc<const MediaQuerySources> sources) {
    if (save(kMedia)) {
      media_.keep(std::move(visitor_.out_.media_context));
      media_sources_.keep(std::move(visitor_.out_.merged_media_sources));
    }
    visitor_.out_.media_context = std::move(queries);
    visitor_.out_.merged_media_sources = std::move(sources);
  }
  // The declaration whose nested properties run.
  void declaration(std::optional<std::string> name) {
    if (save(kDeclaration)) declaration_.keep(std::move(visitor_.out_.enclosing_declaration));
    visitor_.out_.enclosing_declaration = std::move(name);
  }
  // Where the style rules of what runs are registered.
  void rules(std::unique_ptr<RuleRegistry> rules) {
    if (save(kRules)) rules_.keep(std::move(visitor_.out_.rules));
    visitor_.out_.rules = std::move(rules);
  }
  // Sets or clears the bits of `mask`; exactly those bits are put back, so that an inner change
  // of another bit survives.
  void flags(uint16_t mask, bool on) {
    if (flag_mask_ == 0) flags_ = visitor_.context_;
    flag_mask_ = static_cast<uint16_t>(flag_mask_ | mask);
    visitor_.context_.set_to(mask, on);
  }
  void environment(EnvironmentPtr environment) {
    if (save(kEnvironment)) environment_.keep(std::move(visitor_.run_.environment));
    visitor_.run_.environment = std::move(environment);
  }
  // A new innermost scope in the environment in force, left before that environment goes back.
  // Once per guard.
  void new_scope() {
    save(kScope);
    visitor_.run_.environment->scopes().enter_new_scope();
  }
  // The content block that the environment in force hands to its @content rules.
  void content(Rc<const ContentClosure> content) {
    if (save(kContent)) {
      content_env_.keep(EnvironmentPtr(visitor_.run_.environment));
      content_.keep(std::move(content_env_.get()->content));
    }
    content_env_.get()->content = std::move(content);
  }
  // The configuration in force for the modules that what runs loads.
  void configuration(Rc<Configuration> configuration) {
    if (save(kConfiguration)) configuration_.keep(std::move(visitor_.loader_.configuration()));
    visitor_.loader_.configuration() = std::move(configuration);
  }
  // The stylesheet being run, its url and syntax; it counts as being loaded while it runs.
  // Shared only when Rc handles hold it; a stylesheet held otherwise must outlive the run.
  // Once per guard.
  void stylesheet(const Stylesheet& stylesheet) {
    Run& run = visitor_.run_;
    save(kStylesheet);
    url_.keep(std::move(run.url));
    stylesheet_.keep(std::move(run.stylesheet));
    plain_css_ = run.plain_css;
    marked_active_ = visitor_.loader_.mark_active(stylesheet.url);
    run.url = stylesheet.url;
    run.stylesheet = stylesheet.ref_count() > 0 ? StylesheetPtr::share(&stylesheet) : StylesheetPtr();
    run.plain_css = stylesheet.is_plain_css;
  }
  // The statement being run, which errors without a span of their own point at.
  void statement(AstStmt stmt) {
    if (save(kStatement)) statement_ = visitor_.run_.statement;
    visitor_.run_.statement = stmt;
  }

 private:
  using Run = Visitor::Run;

  enum : uint16_t {
    kParent = 1 << 0,
    kRuleSelector = 1 << 1,
    kMedia = 1 << 2,
    kDeclaration = 1 << 3,
    kRules = 1 << 4,
    kEnvironment = 1 << 5,
    kScope = 1 << 6,
    kContent = 1 << 7,
    kConfiguration = 1 << 8,
    kStylesheet = 1 << 9,
    kStatement = 1 << 10,
  };

  // Room for one replaced value, constructed only when the part is replaced: most runs replace
  // one or two parts, and the guard of every statement and call pays for no others.
  template <class T>
  class Kept {
   public:
    Kept() {}
    Kept(const Kept&) = delete;
    Kept& operator=(const Kept&) = delete;
    ~Kept() {}
    void keep(T&& value) { new (&value_) T(std::move(value)); }
    T& get() { return value_; }
    // The kept value, its room left empty.
    T take() {
      T value = std::move(value_);
      value_.~T();
      return value;
    }

   private:
    union {
      T value_;
    };
  };

  // Notes that `part` is replaced; true the first time, when its value is to be kept.
  bool save(uint16_t part) {
    const bool first = (saved_ & part) == 0;
    saved_ = static_cast<uint16_t>(saved_ | part);
    return first;
  }

  // Puts back, in the reverse of the order a run takes them, what was replaced after the
  // statement: the stylesheet, the content block, the scope (left in the environment it was
  // entered in), the environment, the configuration and the output.
  void put_back() {
    Visitor& v = visitor_;
    if (saved_ & kStylesheet) {
      if (marked_active_) v.loader_.unmark_active(v.run_.url);
      v.run_.url = url_.take();
      v.run_.stylesheet = stylesheet_.take();
      v.run_.plain_css = plain_css_;
    }
    if (saved_ & kContent) {
      EnvironmentPtr env = content_env_.take();
      env->content = content_.take();
    }
    if (saved_ & kScope) v.run_.environment->scopes().exit_scope();
    if (saved_ & kEnvironment) v.run_.environment = environment_.take();
    if (saved_ & kConfiguration) v.loader_.configuration() = configuration_.take();
    if (saved_ & kRules) v.out_.rules = rules_.take();
    if (saved_ & kDeclaration) v.out_.enclosing_declaration = declaration_.take();
    if (saved_ & kMedia) {
      v.out_.media_context = media_.take();
      v.out_.merged_media_sources = media_sources_.take();
    }
    if (saved_ & kRuleSelector) v.out_.enclosing_rule_selector = rule_selector_.take();
    if (saved_ & kParent) {
      v.out_.current_parent = parent_;
      --v.out_.parent_runs;
    }
  }

  Visitor& visitor_;
  uint16_t saved_ = 0;
  uint16_t flag_mask_ = 0;
  ContextFlags flags_;
  bool plain_css_ = false;
  bool marked_active_ = false;
  CssTreeIdx parent_ = CssTree::ROOT;
  std::optional<AstStmt> statement_;
  Kept<std::optional<ExtendedSelector>> rule_selector_;
  Kept<std::optional<std::vector<MediaQuery>>> media_;
  Kept<Rc<const MediaQuerySources>> media_sources_;
  Kept<std::optional<std::string>> declaration_;
  Kept<std::unique_ptr<RuleRegistry>> rules_;
  Kept<EnvironmentPtr> environment_;
  Kept<EnvironmentPtr> content_env_;
  Kept<Rc<const ContentClosure>> content_;
  Kept<Rc<Configuration>> configuration_;
  Kept<std::string> url_;
  Kept<StylesheetPtr> stylesheet_;
};

}  // namespace tovin
