// @use: a module bound to a namespace, or made global with `as *`.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "ast/stmt_records.h"
#include "error/sass_error.h"
#include "evaluate/visitor_state.h"
#include "evaluate/without_slash.h"
#include "evaluate/module/configuration.h"
#include "evaluate/module/module.h"

namespace tovin {
namespace {

// `@use` binds the module to its namespace, or (`as *`) makes its members global unless one of
// its variables is already a global variable here.
Status use_add_module(Environment& env, const std::optional<Identifier>& ns, SourceSpan span,
                      const Rc<Module>& module) {
  if (ns) {
    if (env.modules()->contains(*ns)) {
      std::string message = "There's already a module with namespace \"";
      message += ns->as_str();
      message += "\".";
      return SassError::from_message(std::move(message), span);
    }
    env.modules()->insert(*ns, module);
    return ok_status();
  }
  // Of several clashes the name first in text order is reported: the scope lists names in the
  // process-wide interning order, which earlier compilations decide.
  std::optional<std::string_view> clash;
  for (const auto& entry : env.scopes().global_variables()->entries()) {
    if (module->var_exists(entry.name) && (!clash || entry.name.as_str() < *clash)) clash = entry.name.as_str();
  }
  if (clash) {
    std::string message = "This module and the new module both define a variable named \"$";
    message += *clash;
    message += "\".";
    return SassError::from_message(std::move(message), span);
  }
  env.global_modules().push_back(module);
  return ok_status();
}

}  // namespace

Result<StmtOutcome> Visitor::visit_use(const AstUseRule& rule) {
  Rc<Configuration> use_configuration;
  if (rule.configuration.empty()) {
    use_configuration = Configuration::empty();
  } else {
    Rc<ConfiguredValues> values = Rc<ConfiguredValues>::make();
    for (const ConfiguredVariable& entry : rule.configuration) {
      SassValue value = without_slash(TOVIN_TRY(visit_expr(entry.expr.node)));
      const SourceSpan name_span = entry.name.span;
      const SourceSpan expr_span = entry.expr.span;
      const SourceSpan covered{std::min(name_span.begin, expr_span.begin), std::max(name_span.end, expr_span.end)};
      values->insert(entry.name.node, ConfiguredValue{std::move(value), covered});
    }
    use_configuration = Configuration::from_map(std::move(values), rule.span);
  }

  std::optional<Identifier> ns;
  if (rule.namespace_) {
    std::string_view text = *rule.namespace_;
    while (text.starts_with("sass:")) text.remove_prefix(5);
    ns = Identifier::from_text(text);
  }
  const EnvironmentPtr env = run_.environment;
  TOVIN_TRY(load_module(rule.url, use_configuration, rule.span,
                        [&](const Rc<Module>& module) { return use_add_module(*env, ns, rule.span, module); }));
  TOVIN_TRY(ModuleLoader::check_unused_configuration(*use_configuration));
  return StmtOutcome();
}

}  // namespace tovin
