/*
 * Serves the requests of built-in functions by passing them to the visitor. Names, options and
 * content are looked up through visitor_ at the time of each call, so the answers follow the
 * environment then current. A lookup takes an optional module name: without one it searches the
 * scopes, with one it goes through that namespace. An unknown namespace comes back as an error,
 * which callers must keep apart from the plain answer that a name is absent.
 */
#include "evaluate/builtin_context.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "error/sass_error.h"
#include "evaluate/argument_result.h"
#include "evaluate/bin_op.h"
#include "evaluate/environment.h"
#include "evaluate/module/module.h"
#include "evaluate/visitor.h"
#include "evaluate/warning.h"
#include "options/compile_options.h"
#include "value/function.h"
#include "value/sass_value.h"

namespace tovin {

namespace {

// A null module gives the empty namespace; otherwise the name carries the span of the call.
VarNamespace builtin_context_namespace(const Identifier* module, SourceSpan span) {
  if (!module) return VarNamespace();
  return VarNamespace(Located<Identifier>{*module, span});
}

}  // namespace

const CompileOptions& EvaluatorBuiltinContext::options() const { return visitor_.options(); }

const SourceMap& EvaluatorBuiltinContext::source_map() const { return visitor_.source_map(); }

void EvaluatorBuiltinContext::warn(std::string_view message, SourceSpan span) {
  print_warning(visitor_.options(), visitor_.source_map(), message, span);
}

// The arguments are already evaluated and are moved on, so the caller must not use them
// afterwards.
Result<SassValue> EvaluatorBuiltinContext::call_function(const SassFunction& function, ArgumentResult&& arguments,
                                                         SourceSpan span) {
  return visitor_.run_function_callable(function, CallArguments{std::move(arguments)}, span);
}

Result<SassValue> EvaluatorBuiltinContext::apply_operator(const SassValue& lhs, BinaryOp op, const SassValue& rhs,
                                                          SourceSpan span) {
  // Slash syntax is off, so dividing 6 by 2 here gives a plain 3 with no operands remembered.
  return apply_binary_op(lhs, op, rhs, /*allows_slash=*/false, visitor_.options().output_style, span);
}

Result<bool> EvaluatorBuiltinContext::variable_exists(Identifier name, const Identifier* module, SourceSpan span) {
  return visitor_.environment()->var_exists(builtin_context_namespace(module, span), name);
}

// Takes no module and asks about the global scope alone, so there is no namespace that could fail.
bool EvaluatorBuiltinContext::global_variable_exists(Identifier name) {
  return visitor_.environment()->scopes().global_has_var(name);
}

Result<bool> EvaluatorBuiltinContext::function_exists(Identifier name, const Identifier* module, SourceSpan span) {
  // Searching the scopes cannot fail; a null pointer simply means false. Only the branch with a
  // module can return an error.
  if (!module) return visitor_.environment()->scopes().find_fn(name) != nullptr;
  return TOVIN_TRY(visitor_.environment()->get_fn(name, builtin_context_namespace(module, span))).has_value();
}

Result<bool> EvaluatorBuiltinContext::mixin_exists(Identifier name, const Identifier* module, SourceSpan span) {
  const Environment& environment = *visitor_.environment();
  if (!module) return environment.scopes().find_mixin(name) != nullptr;
  // The mixin lookup reports an unknown namespace and an absent mixin alike; the function
  // lookup, which fails only for the namespace, tells them apart.
  const VarNamespace ns = builtin_context_namespace(module, span);
  // A failure is not returned yet, as it may mean either of the two cases.
  if (environment.get_mixin(ns, name, span).ok()) return true;
  // Only the error matters here: whether a function of that name exists is ignored, so a module
  // with a function but no mixin called `a` answers false.
  TOVIN_TRY(environment.get_fn(name, ns));
  return false;
}

Result<bool> EvaluatorBuiltinContext::content_exists(SourceSpan span) {
  // Outside a mixin the question is an error and not a plain false, so this test precedes the look
  // at the content.
  if (!visitor_.context().has(ContextFlags::MIXIN_BODY)) {
    return SassError::from_text("content-exists() may only be called within a mixin.", span);
  }
  // False means that the current environment holds no content block.
  return static_cast<bool>(visitor_.environment()->content);
}

Result<Rc<const SassFunction>> EvaluatorBuiltinContext::find_function(Identifier name, const Identifier* module,
                                                                      SourceSpan span) {
  std::optional<Rc<const SassFunction>> found =
      TOVIN_TRY(visitor_.environment()->get_fn(name, builtin_context_namespace(module, span)));
  // An absent function is a null pointer inside a successful result, so callers must test the
  // pointer as well as the status.
  if (!found) return Rc<const SassFunction>();
  return std::move(*found);
}

Status EvaluatorBuiltinContext::each_module_variable(Identifier module, SourceSpan span,
                                                     FunctionRef<void(Identifier, const SassValue&)> each) {
  // Holding the Rc keeps the module alive while the callback runs. The callback returns nothing,
  // so it cannot end the loop early.
  Rc<Module> found = TOVIN_TRY(visitor_.environment()->module_for(Located<Identifier>{module, span}));
  for (const auto& [name, value] : found->scope().variables->iter()) each(name, value);
  return ok_status();
}

// Works as each_module_variable does, but hands out the shared pointer, which the callback may
// copy to keep a function beyond the loop.
Status EvaluatorBuiltinContext::each_module_function(
    Identifier module, SourceSpan span, FunctionRef<void(Identifier, const Rc<const SassFunction>&)> each) {
  Rc<Module> found = TOVIN_TRY(visitor_.environment()->module_for(Located<Identifier>{module, span}));
  for (const auto& [name, function] : found->scope().functions->iter()) each(name, function);
  return ok_status();
}

Status EvaluatorBuiltinContext::load_css(std::string_view url, SourceSpan span) { return visitor_.load_css(url, span); }

}  // namespace tovin
