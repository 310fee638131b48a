// get-function and call: function references by name, and calls of a reference or a name with
// arguments already evaluated.
#include <optional>
#include <string>
#include <utility>

#include "builtin/argument_assert.h"
#include "builtin/global_function_table.h"
#include "builtin/meta/meta_functions.h"
#include "builtin/meta/meta_namespace_argument.h"
#include "error/sass_error.h"
#include "serializer/serialize_value.h"
#include "value/argument_result.h"
#include "value/builtin_context.h"
#include "value/function.h"

namespace tovin {

namespace {

// A function of the scopes (or a module made global), else a global built-in; none when
// neither has the name.
Result<Rc<const SassFunction>> meta_find_function(BuiltinContext& context, Identifier name, SourceSpan span) {
  Rc<const SassFunction> found = TOVIN_TRY(context.find_function(name, nullptr, span));
  if (found) return found;
  if (const Builtin* builtin = GlobalFunctionTable::get().find(name)) {
    return Rc<const SassFunction>::make(SassFunction::builtin(name, *builtin));
  }
  return Rc<const SassFunction>();
}

// Interned as the process starts, before any request's names, which die with the request.
const Identifier kMetaCallFunctionParameter = Identifier::from_text("function");

ErrorPtr meta_function_not_found(std::string_view name, SourceSpan span) {
  std::string message = "Function not found: ";
  message += name;
  return SassError::from_message(std::move(message), span);
}

}  // namespace

Result<SassValue> meta_get_function(ArgumentResult&& arguments, BuiltinContext& context) {
  TOVIN_TRY(arguments.max_args(3));
  SpannedValue name_arg = TOVIN_TRY(arguments.get_err(0, "name"));
  StringArgument name_text = TOVIN_TRY(assert_string_argument(name_arg.value, "name", arguments.span));
  const SassValue css = arguments.default_arg(1, "css", SassValue::false_value());
  const bool css_set = css.kind() != SassValue::Kind::False && !css.is_null();
  const SassValue module = arguments.default_arg(2, "module", SassValue::null());
  const std::optional<Identifier> ns = TOVIN_TRY(meta_namespace_argument(module, arguments.span));
  const Identifier name = Identifier::from_text(name_text.text);

  if (css_set) {
    if (ns) return SassError::from_text("$css and $module may not both be passed at once.", arguments.span);
    return SassValue::function(SassFunction::plain(name));
  }
  Rc<const SassFunction> found;
  if (ns) {
    found = TOVIN_TRY(context.find_function(name, &*ns, arguments.span));
  } else {
    found = TOVIN_TRY(meta_find_function(context, name, arguments.span));
  }
  if (!found) return meta_function_not_found(name_text.text, arguments.span);
  // Function records never change once made, so the reference shares the scope's.
  return SassValue::function(std::move(found));
}

Result<SassValue> meta_call(ArgumentResult&& arguments, BuiltinContext& context) {
  // Only a function passed by position holds a slot that the call must not pass on.
  const bool by_position = !arguments.named.contains(kMetaCallFunctionParameter);
  SpannedValue function = TOVIN_TRY(arguments.get_err(0, "function"));

  Rc<const SassFunction> callee;
  switch (function.value.kind()) {
    case SassValue::Kind::FunctionRef:
      callee = function.value.function_ptr();
      break;
    case SassValue::Kind::String: {
      const Identifier name = Identifier::from_text(function.value.string_text());
      Rc<const SassFunction> found = TOVIN_TRY(meta_find_function(context, name, arguments.span));
      // A name no function has is called as plain CSS.
      callee = found ? std::move(found) : Rc<const SassFunction>::make(SassFunction::plain(name));
      break;
    }
    default: {
      std::string message = "$function: ";
      message += TOVIN_TRY(inspect_value(function.value, arguments.span));
      message += " is not a function reference.";
      return SassError::from_message(std::move(message), arguments.span);
    }
  }

  if (by_position && !arguments.positional.empty()) arguments.positional.erase(arguments.positional.begin());
  arguments.touched.clear();
  const SourceSpan span = arguments.span;
  return context.call_function(*callee, std::move(arguments), span);
}

}  // namespace tovin
