// calc-args and calc-name: the parts of a calculation value.
#include <string>
#include <utility>
#include <vector>

#include "builtin/meta/meta_functions.h"
#include "error/sass_error.h"
#include "evaluate/argument_result.h"
#include "evaluate/visitor.h"
#include "serializer/serialize_value.h"
#include "serializer/serializer.h"
#include "value/calculation.h"
#include "value/sass_value.h"
#include "value/value_enums.h"

namespace tovin {

namespace {

// Shared entry of calc-args and calc-name: allows one argument and fails unless it is a
// calculation, so both callers can use the returned pointer without a further kind check.
Result<Rc<const SassCalculation>> meta_calculation_argument(ArgumentResult& arguments) {
  TOVIN_TRY(arguments.max_args(1));
  SpannedValue calc = TOVIN_TRY(arguments.get_err(0, "calc"));
  if (calc.value.kind() != SassValue::Kind::Calculation) {
    std::string message = "$calc: ";
    message += TOVIN_TRY(inspect_value(calc.value, arguments.span));
    message += " is not a calculation.";
    return SassError::from_message(std::move(message), arguments.span);
  }
  return calc.value.calculation_ptr();
}

// An argument as a value: numbers and nested calculations as they are, operations as their
// CSS text, strings and interpolations as their text, all unquoted.
Result<SassValue> meta_calculation_arg_value(const CalculationArg& arg, Visitor& visitor, SourceSpan span) {
  switch (arg.kind()) {
    case CalculationArg::Kind::Number:
      return SassValue::number(arg.as_number());
    case CalculationArg::Kind::Calculation:
      return SassValue::calculation(arg.calculation_ptr());
    case CalculationArg::Kind::Operation: {
      // An operation has no value type of its own to return, so it is written out with the
      // visitor's own options; the span tells the serializer which call it works for.
      Serializer serializer(visitor.options(), &visitor.source_map(), span);
      TOVIN_TRY(serializer.write_calculation_arg(arg));
      return SassValue::unquoted(serializer.take_buffer());
    }
    case CalculationArg::Kind::String:
    case CalculationArg::Kind::Interpolation:
      return SassValue::unquoted(arg.text());
  }
  // Each kind listed above returns, so this line serves only a kind outside the switch.
  return SassValue::null();
}

}  // namespace

Result<SassValue> meta_calc_args(ArgumentResult&& arguments, Visitor& visitor) {
  // Holding the counted pointer keeps the calculation alive while the loop refers to its args.
  const Rc<const SassCalculation> calc = TOVIN_TRY(meta_calculation_argument(arguments));
  std::vector<SassValue> args;
  args.reserve(calc->args.size());
  for (const CalculationArg& arg : calc->args) {
    // The first argument that cannot be written ends the call with its error, and the values
    // gathered so far are dropped.
    args.push_back(TOVIN_TRY(meta_calculation_arg_value(arg, visitor, arguments.span)));
  }
  // A calculation with a single argument still gives a list, of one element, and the order of the
  // arguments is kept.
  return SassValue::list(std::move(args), ListSeparator::Comma);
}

Result<SassValue> meta_calc_name(ArgumentResult&& arguments, Visitor&) {
  const Rc<const SassCalculation> calc = TOVIN_TRY(meta_calculation_argument(arguments));
  // The name is a quoted string, unlike the unquoted texts from calc-args.
  return SassValue::quoted(std::string(calculation_name_text(calc->name)));
}

}  // namespace tovin
