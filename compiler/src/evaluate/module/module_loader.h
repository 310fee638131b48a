#pragma once
// The one way a stylesheet named by a URL is loaded, for @use, @forward, @import and
// meta.load-css, and the state loading keeps for a compilation.
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "ast/forward.h"
#include "error/result.h"
#include "source/source_span.h"
#include "utils/function_ref.h"
#include "utils/rc.h"

namespace tovin {

class Configuration;
class Module;
class Visitor;

class ModuleLoader {
 public:
  // Loads through the visitor's options and source map, relative to the stylesheet it runs.
  explicit ModuleLoader(Visitor& visitor);
  ModuleLoader(const ModuleLoader&) = delete;
  ModuleLoader& operator=(const ModuleLoader&) = delete;
  ~ModuleLoader();

  // Reads and parses the stylesheet `url` names and hands it to `run` with its canonical name,
  // the stylesheet's identity (module cache, loops), while it counts as being loaded. A load
  // checks the depth guard: it runs a stylesheet, many native frames deep.
  // "Module loop: this module is already being loaded." when it is being loaded already.
  // That and a stylesheet that cannot be found or read fail at `span`, the asking rule's;
  // errors within the stylesheet keep their own place.
  Status load(std::string_view url, SourceSpan span,
              FunctionRef<Status(const StylesheetPtr& stylesheet, const std::string& key)> run);

  // The stylesheets being run now, by canonical name (the main one by its url): marks `key`
  // as being run, false when it was already; `unmark_active` is its end.
  bool mark_active(const std::string& key) { return active_.insert(key).second; }
  void unmark_active(const std::string& key) { active_.erase(key); }

  // The module run for `key` earlier in this compilation, or null.
  Rc<Module> cached_module(const std::string& key) const;
  void cache_module(const std::string& key, Rc<Module> module);

  // The configuration in force for the module being run; empty for the main stylesheet.
  Rc<Configuration>& configuration() { return configuration_; }

  // "This variable was not declared with !default in the @used module." for the first value
  // of an explicit configuration that nothing took.
  static Status check_unused_configuration(const Configuration& configuration);

 private:
  // Finds (through the options' file system), reads, checks and parses the stylesheet that
  // `url` names relative to the url being run; a path's third and later loads come from the
  // import cache. `canonical` receives the name the file system gave the joined path.
  Result<StylesheetPtr> load_stylesheet(std::string_view url, SourceSpan span, std::string& canonical);

  Visitor& visitor_;
  std::map<std::string, Rc<Module>> module_cache_;
  std::map<std::string, StylesheetPtr> import_cache_;
  std::set<std::string> loaded_paths_;
  std::set<std::string> active_;
  Rc<Configuration> configuration_;
};

}  // namespace tovin
