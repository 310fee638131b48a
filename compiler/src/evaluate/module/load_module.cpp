// Visitor::load_module: a built-in or stylesheet module for @use and @forward.
#include <optional>
#include <string>
#include <utility>

#include "ast/stylesheet.h"
#include "error/sass_error.h"
#include "evaluate/visitor.h"
#include "evaluate/module/builtin_module.h"
#include "evaluate/visitor_state.h"
#include "evaluate/module/configuration.h"
#include "evaluate/module/module.h"
#include "evaluate/module/module_loader.h"
#include "options/compile_options.h"

namespace tovin {

Status Visitor::load_module(std::string_view url, const Rc<Configuration>& module_configuration, SourceSpan span,
                            FunctionRef<Status(const Rc<Module>&)> use) {
  if (const BuiltinModuleTable* table = builtin_library_.module(url)) {
    Rc<Module> builtin = build_builtin_module(*table);
    // A null or implicit configuration passes this check and is then ignored, since the built-in
    // module is made from its table alone.
    if (module_configuration && module_configuration->is_explicit()) {
      return SassError::from_text("Built-in modules can't be configured.", *module_configuration->span());
    }
    return use(builtin);
  }

  Rc<Module> module;
  auto execute = [&](const StylesheetPtr& stylesheet, const std::string& key) -> Status {
    // For a key that is already cached, execute_module returns that module before it looks at the
    // configuration, so the values given here are not applied to it.
    module = TOVIN_TRY(execute_module(stylesheet, module_configuration, key));
    return ok_status();
  };
  // An error from loading or running returns here, so `use` is called only with a module that ran
  // to its end, and after the loader has returned.
  TOVIN_TRY(loader_.load(url, span, execute));
  return use(module);
}

}  // namespace tovin
