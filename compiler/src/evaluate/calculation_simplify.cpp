/*
 * Folds calculation arguments that are already evaluated into plain numbers where their units
 * allow it, and otherwise builds the calculation that stays in the CSS. Operators are combined one
 * pair at a time from the inside out, and the finished argument list then goes to the simplifier
 * for the calculation's name. Both paths first unwrap nested calc() arguments, then try to fold,
 * and only when a sum, min(), max() or clamp() stays unfolded check that its numbers can stand
 * together in CSS. No state is kept between calls; errors are reported at the span passed in.
 */
#include "evaluate/calculation_simplify.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>

#include "error/sass_error.h"
#include "evaluate/number_arithmetic.h"
#include "options/compile_options.h"
#include "serializer/number_text.h"
#include "serializer/serialize_value.h"
#include "unit/conversion.h"
#include "value/sass_value.h"

namespace tovin {

namespace {

bool calc_simplify_is_number(const CalculationArg& arg) { return arg.kind() == CalculationArg::Kind::Number; }

// Text passed through as written (var() and interpolation) may stand for any number of
// arguments, so a clamp() holding one is not counted.
bool calc_simplify_is_text(const CalculationArg& arg) {
  return arg.kind() == CalculationArg::Kind::String || arg.kind() == CalculationArg::Kind::Interpolation;
}

// The least (min) or greatest (max) of the arguments, or nothing when one is not a number or
// its unit does not compare with an earlier one. Ties keep the earlier number; a NaN never
// replaces.
std::optional<SassNumber> calc_simplify_extreme(CalculationName name, const std::vector<CalculationArg>& args) {
  // Points into `args`, so the winner is copied only on return.
  const SassNumber* extreme = nullptr;
  // The first unit that is not unitless. Units that compare with it compare with each other, and
  // unitless numbers with every unit, so checking against it checks against every earlier number:
  // min(1, 2px, 3s) must not fold to 1.
  const Unit* first_unit = nullptr;
  for (const CalculationArg& arg : args) {
    if (!calc_simplify_is_number(arg)) return std::nullopt;
    const SassNumber& number = arg.as_number();
    if (!number.unit.is_none()) {
      if (!first_unit) {
        first_unit = &number.unit;
      } else if (!first_unit->comparable(number.unit)) {
        return std::nullopt;
      }
    }
    if (!extreme) {
      extreme = &number;
      continue;
    }
    // The candidate is converted to the unit of the current extreme for the comparison only; the
    // winner keeps its own unit. In min(1in, 50px), 50px becomes about 0.52in, which is less than
    // 1, so the result is 50px.
    if (!extreme->unit.comparable(number.unit)) return std::nullopt;
    const double converted = convert_unit_value(number.unit, extreme->unit, number.value());
    const bool replaces = name == CalculationName::Min ? extreme->value() > converted : converted > extreme->value();
    if (replaces) extreme = &number;
  }
  // Reached with no extreme only when `args` is empty.
  if (!extreme) return std::nullopt;
  return *extreme;
}

Result<SassValue> calc_simplify_min_max(CalculationName name, std::vector<CalculationArg> args,
                                        const CompileOptions& options, SourceSpan span) {
  // Unwrapping comes first, so that an argument written as calc(1px) counts as the number 1px
  // below.
  simplify_calculation_args(args);
  if (name == CalculationName::Max && args.empty()) {
    return SassError::from_text("max() must have at least one argument.", span);
  }
  // The check runs only after folding has failed: min(1px, 2s) does not fold and is then rejected,
  // while min(1px, var(--a)) passes and stays a calculation.
  if (std::optional<SassNumber> extreme = calc_simplify_extreme(name, args)) return SassValue::number(*extreme);
  TOVIN_TRY(check_calculation_number(args, options, span));
  return SassValue::calculation(SassCalculation(name, std::move(args)));
}

Result<SassValue> calc_simplify_clamp(std::vector<CalculationArg> args, const CompileOptions& options,
                                      SourceSpan span) {
  simplify_calculation_args(args);
  if (args.size() == 3 && calc_simplify_is_number(args[0]) && calc_simplify_is_number(args[1]) &&
      calc_simplify_is_number(args[2])) {
    const SassNumber& min = args[0].as_number();
    const SassNumber& value = args[1].as_number();
    const SassNumber& max = args[2].as_number();
    // All three pairs: a unitless min compares with both others even when they do not meet.
    if (min.unit.comparable(value.unit) && min.unit.comparable(max.unit) && value.unit.comparable(max.unit)) {
      // The lower bound is tested first, so it wins when the bounds cross: clamp(10px, 5px, 1px)
      // gives 10px. A value equal to a bound returns the bound, in the bound's own unit.
      if (value.value() <= convert_unit_value(min.unit, value.unit, min.value())) return SassValue::number(min);
      if (value.value() >= convert_unit_value(max.unit, value.unit, max.value())) return SassValue::number(max);
      return SassValue::number(value);
    }
  }
  // The count is judged after folding was tried, and a wrong count is let through if a single
  // argument is text, as in clamp(var(--a)).
  if (args.size() != 3 && std::none_of(args.begin(), args.end(), calc_simplify_is_text)) {
    std::string message = "3 arguments required, but only ";
    message += std::to_string(args.size());
    message += args.size() == 1 ? " was passed." : " were passed.";
    return SassError::from_message(std::move(message), span);
  }
  TOVIN_TRY(check_calculation_number(args, options, span));
  return SassValue::calculation(SassCalculation(CalculationName::Clamp, std::move(args)));
}

// Meaningful for Plus and Minus only; any other operator would come back as Plus, so callers must
// filter first.
BinaryOp calc_simplify_opposite(BinaryOp op) { return op == BinaryOp::Plus ? BinaryOp::Minus : BinaryOp::Plus; }

}  // namespace

Result<CalculationArg> combine_calculation_args(CalculationArg lhs, BinaryOp op, CalculationArg rhs,
                                                bool in_min_or_max, const CompileOptions& options,
                                                SourceSpan span) {
  lhs = simplify_calculation_arg(std::move(lhs));
  rhs = simplify_calculation_arg(std::move(rhs));
  const bool both_numbers = calc_simplify_is_number(lhs) && calc_simplify_is_number(rhs);
  if (op == BinaryOp::Mul || op == BinaryOp::Div) {
    // Units are not checked for products and quotients: 2px * 3px folds to a number with a complex
    // unit, which fails only if check_calculation_number later meets it.
    if (!both_numbers) return CalculationArg::operation(std::move(lhs), op, std::move(rhs));
    const SassNumber& l = lhs.as_number();
    const SassNumber& r = rhs.as_number();
    return CalculationArg::number(op == BinaryOp::Mul ? l.multiply(r) : l.divide(r));
  }
  // Keeps any other operator away from the sign flip below, which knows only plus and minus.
  if (op != BinaryOp::Plus && op != BinaryOp::Minus) {
    return CalculationArg::operation(std::move(lhs), op, std::move(rhs));
  }
  if (both_numbers) {
    const SassNumber& l = lhs.as_number();
    const SassNumber& r = rhs.as_number();
    // Inside min() or max() 1 + 2px folds to 3px; elsewhere the unitless side is not strictly
    // comparable and the sum stays an operation.
    const bool compatible = in_min_or_max ? l.unit.comparable(r.unit) : l.unit.strictly_comparable(r.unit);
    if (compatible) {
      return CalculationArg::number(
          TOVIN_TRY(op == BinaryOp::Plus ? add_numbers(l, r, span) : subtract_numbers(l, r, span)));
    }
  }
  // Both sides move into one array so that the check can view them as a span; `lhs` and `rhs` must
  // not be read after this.
  std::array<CalculationArg, 2> sides{std::move(lhs), std::move(rhs)};
  TOVIN_TRY(check_calculation_number(sides, options, span));
  // Turns var(--a) + -5px into var(--a) - 5px, and var(--a) - -5px into var(--a) + 5px. The new
  // number is built in full before the assignment replaces what `r` refers to.
  if (calc_simplify_is_number(sides[1]) && fuzzy_is_negative(sides[1].as_number().value())) {
    const SassNumber& r = sides[1].as_number();
    sides[1] = CalculationArg::number(SassNumber(-r.value(), r.unit));
    op = calc_simplify_opposite(op);
  }
  return CalculationArg::operation(std::move(sides[0]), op, std::move(sides[1]));
}

Result<SassValue> simplify_calculation(CalculationName name, std::vector<CalculationArg> args,
                                       const CompileOptions& options, SourceSpan span) {
  switch (name) {
    case CalculationName::Calc: {
      // calc() folds only with exactly one argument; any other count is kept as it came.
      if (args.size() != 1) break;
      CalculationArg arg = simplify_calculation_arg(std::move(args.front()));
      if (arg.kind() == CalculationArg::Kind::Number) return SassValue::number(arg.as_number());
      // A calc() around another calculation adds nothing, so calc(min(1px, var(--a))) becomes the
      // inner min() itself.
      if (arg.kind() == CalculationArg::Kind::Calculation) return SassValue::calculation(arg.calculation_ptr());
      args.front() = std::move(arg);
      break;
    }
    case CalculationName::Min:
    case CalculationName::Max:
      return calc_simplify_min_max(name, std::move(args), options, span);
    case CalculationName::Clamp:
      return calc_simplify_clamp(std::move(args), options, span);
  }
  return SassValue::calculation(SassCalculation(name, std::move(args)));
}

void simplify_calculation_args(std::vector<CalculationArg>& args) {
  for (CalculationArg& arg : args) arg = simplify_calculation_arg(std::move(arg));
}

Status check_calculation_number(std::span<const CalculationArg> args, const CompileOptions& options,
                                SourceSpan span) {
  // This pass covers the whole list before the pairs are compared, so a complex unit is reported
  // ahead of an incompatible pair, even one that stands earlier. Only direct arguments are
  // examined; numbers inside an operation are skipped.
  for (const CalculationArg& arg : args) {
    if (!calc_simplify_is_number(arg) || !arg.as_number().unit.is_complex()) continue;
    std::string message = "Number ";
    message += TOVIN_TRY(inspect_value(SassValue::number(arg.as_number()), span));
    message += " isn't compatible with CSS calculations.";
    return SassError::from_message(std::move(message), span);
  }
  // A unit belongs to one known set at most, so the first incompatible pair is the first number
  // with a set and the first later number whose unit has a set other than that one: one pass.
  const SassNumber* first = nullptr;
  // Holds nothing useful until `first` is set.
  UnitSet first_set;
  for (const CalculationArg& arg : args) {
    if (!calc_simplify_is_number(arg)) continue;
    const SassNumber& number = arg.as_number();
    std::optional<UnitSet> set = known_compatible_units(number.unit);
    // A unit without a known set cannot be judged here, so it is accepted beside any other.
    if (!set) continue;
    if (!first) {
      first = &number;
      first_set = *set;
      continue;
    }
    // With 1px, 2in, 3s the set comes from 1px; 2in belongs to it and 3s does not, so the error
    // names 1px and 3s.
    if (first_set.contains(number.unit)) continue;
    std::string message = TOVIN_TRY(inspect_number(*first, options, span));
    message += " and ";
    message += TOVIN_TRY(inspect_number(number, options, span));
    message += " are incompatible.";
    return SassError::from_message(std::move(message), span);
  }
  return ok_status();
}

}  // namespace tovin
