// Visitor::load_module: a built-in or stylesheet module for @use and @forward, and the check
// for configured values that nothing took.
#include <optional>
#include <string>
#include <utility>

#include "ast/stylesheet.h"
#include "error/sass_error.h"
#include "evaluate/visitor.h"
#include "evaluate/module/builtin_module.h"
#include "evaluate/module/configuration.h"
#include "evaluate/module/module.h"
#include "options/compile_options.h"

namespace tovin {

Status Visitor::load_module(std::string_view url, const Rc<Configuration>& module_configuration, SourceSpan span,
                            FunctionRef<Status(const Rc<Module>&)> use) {
  if (const BuiltinModuleTable* table = builtin_library.module(url)) {
    Rc<Module> builtin = build_builtin_module(*table);
    if (module_configuration && module_configuration->is_explicit()) {
      return SassError::from_text("Built-in modules can't be configured.", *module_configuration->span());
    }
    return use(builtin);
  }

  // Each nested load runs a stylesheet, many native frames deep.
  auto level = TOVIN_TRY(depth_guard.enter_weighted(span, 8));
  // The module is the file the URL canonicalized to; siblings share a url (their directory)
  // but are two modules.
  std::string key;
  StylesheetPtr stylesheet = TOVIN_TRY(load_stylesheet(url, span, &key));
  if (active_modules.contains(key)) {
    return SassError::from_text("Module loop: this module is already being loaded.", span);
  }
  active_modules.insert(key);
  Rc<Module> module = TOVIN_TRY(execute_module(std::move(stylesheet), module_configuration, key));
  active_modules.erase(key);
  return use(module);
}

Status Visitor::check_unused_configuration(const Configuration& config) {
  if (!config.is_explicit() || config.values()->is_empty()) return ok_status();
  // The value written first is reported: the view lists names in the process-wide interning
  // order, which earlier compilations decide. Names a limited view lists after their entries
  // went are not unused values.
  std::optional<ConfiguredValue> first;
  for (auto& [name, value] : config.values()->iter()) {
    const SourceSpan at = value.configuration_span.value_or(*config.span());
    if (!first || at.begin < first->configuration_span.value_or(*config.span()).begin) first = std::move(value);
  }
  if (!first) return ok_status();
  return SassError::from_text("This variable was not declared with !default in the @used module.",
                              first->configuration_span.value_or(*config.span()));
}

}  // namespace tovin
