#pragma once
// What a built-in function or mixin may ask of the compilation that runs it, and no more: the
// evaluator implements it, so the built-ins never see the evaluator's state.
#include <cstdint>
#include <string_view>

#include "error/result.h"
#include "utils/function_ref.h"
#include "utils/rc.h"

namespace tovin {

class ArgumentResult;
class BuiltinContext;
class Identifier;
class SassValue;
class SourceMap;
struct CompileOptions;
struct SassFunction;
struct SourceSpan;
enum class BinaryOp : uint8_t;

// The lookups below take a module namespace as a pointer, null for none; `span` locates the
// error for a namespace that no module is bound to.
class BuiltinContext {
 public:
  virtual const CompileOptions& options() const = 0;
  // The sources, for a serializer that locates what it reports.
  virtual const SourceMap& source_map() const = 0;
  // "Warning: <message>" and the location of `span` on standard error, unless quiet.
  virtual void warn(std::string_view message, SourceSpan span) = 0;
  // Calls a function reference with arguments already evaluated; `span` locates the call.
  virtual Result<SassValue> call_function(const SassFunction& function, ArgumentResult&& arguments,
                                          SourceSpan span) = 0;
  // A binary operator as an expression applies it to two values (a quotient keeps no slash
  // form); `span` locates its errors.
  virtual Result<SassValue> apply_operator(const SassValue& lhs, BinaryOp op, const SassValue& rhs,
                                           SourceSpan span) = 0;

  // --- Names bound where the call runs --------------------------------------------------------
  // A variable of the scopes (or of a module in view), or of the module.
  virtual Result<bool> variable_exists(Identifier name, const Identifier* module, SourceSpan span) = 0;
  // A variable of the global scope itself, not of a module that made its members global.
  virtual bool global_variable_exists(Identifier name) = 0;
  // Without a module a function of the scopes only, not of a module in view nor a built-in.
  virtual Result<bool> function_exists(Identifier name, const Identifier* module, SourceSpan span) = 0;
  // Without a module a mixin of the scopes only; with one, an absent mixin is false and an
  // unbound namespace the error.
  virtual Result<bool> mixin_exists(Identifier name, const Identifier* module, SourceSpan span) = 0;
  // Whether the running mixin got a content block; "content-exists() may only be called
  // within a mixin." at `span` outside a mixin's body.
  virtual Result<bool> content_exists(SourceSpan span) = 0;
  // The function of the scopes (or of a module in view), or of the module; null when none
  // has the name. Built-ins are the caller's to add.
  virtual Result<Rc<const SassFunction>> find_function(Identifier name, const Identifier* module,
                                                       SourceSpan span) = 0;
  // Every variable / function of the module bound to the namespace, in the module's order.
  virtual Status each_module_variable(Identifier module, SourceSpan span,
                                      FunctionRef<void(Identifier, const SassValue&)> each) = 0;
  virtual Status each_module_function(Identifier module, SourceSpan span,
                                      FunctionRef<void(Identifier, const Rc<const SassFunction>&)> each) = 0;

  // Runs the stylesheet that `url` names where the mixin is included, in the scope there.
  virtual Status load_css(std::string_view url, SourceSpan span) = 0;

  // The evaluator's nesting bound, for a built-in that recurses into its arguments: "Nesting
  // too deep." at `span` when the native stack is down to its floor.
  static Status check_nesting(SourceSpan span);

 protected:
  ~BuiltinContext() = default;
};

}  // namespace tovin
