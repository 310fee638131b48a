/*
 * Gives a running built-in its way back into the evaluator: options, warnings, calls to other
 * functions, operators, name lookups and stylesheet loading. The object has no state of its own
 * beyond a reference to the visitor. Operations that can fail return a Result or Status, which the
 * built-in has to pass on.
 */
#pragma once
// The evaluator's side of BuiltinContext: the one place where built-ins reach the visitor.
#include "value/builtin_context.h"

namespace tovin {

// A forward declaration is enough, because only a reference to the visitor is held here.
class Visitor;

// Made for one call of a built-in function or mixin, on the caller's stack.
class EvaluatorBuiltinContext final : public BuiltinContext {
 public:
  explicit EvaluatorBuiltinContext(Visitor& visitor) : visitor_(visitor) {}
  EvaluatorBuiltinContext(const EvaluatorBuiltinContext&) = delete;
  EvaluatorBuiltinContext& operator=(const EvaluatorBuiltinContext&) = delete;
  ~EvaluatorBuiltinContext() = default;

  const CompileOptions& options() const override;
  const SourceMap& source_map() const override;
  void warn(std::string_view message, SourceSpan span) override;
  // The arguments come as an rvalue reference, so the caller must not count on them afterwards.
  Result<SassValue> call_function(const SassFunction& function, ArgumentResult&& arguments,
                                  SourceSpan span) override;
  Result<SassValue> apply_operator(const SassValue& lhs, BinaryOp op, const SassValue& rhs,
                                   SourceSpan span) override;

  Result<bool> variable_exists(Identifier name, const Identifier* module, SourceSpan span) override;
  bool global_variable_exists(Identifier name) override;
  Result<bool> function_exists(Identifier name, const Identifier* module, SourceSpan span) override;
  Result<bool> mixin_exists(Identifier name, const Identifier* module, SourceSpan span) override;
  Result<bool> content_exists(SourceSpan span) override;
  Result<Rc<const SassFunction>> find_function(Identifier name, const Identifier* module, SourceSpan span) override;
  Status each_module_variable(Identifier module, SourceSpan span,
                              FunctionRef<void(Identifier, const SassValue&)> each) override;
  Status each_module_function(Identifier module, SourceSpan span,
                              FunctionRef<void(Identifier, const Rc<const SassFunction>&)> each) override;

  Status load_css(std::string_view url, SourceSpan span) override;

 private:
  // Not owned: the visitor must outlive this object.
  Visitor& visitor_;
};

}  // namespace tovin
