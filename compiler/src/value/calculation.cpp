/*
 * Builds each kind of calculation argument and unwraps nested calc() arguments. The factories pick
 * the variant alternative by index, because std::string occurs twice in it and Kind is read back
 * from that index.
 */
#include "value/calculation.h"

namespace tovin {

CalculationArg CalculationArg::number(SassNumber n) { return CalculationArg(Data(std::in_place_index<0>, std::move(n))); }

CalculationArg CalculationArg::calculation(SassCalculation calc) {
  return calculation(Rc<const SassCalculation>::make(std::move(calc)));
}

CalculationArg CalculationArg::calculation(Rc<const SassCalculation> calc) {
  return CalculationArg(Data(std::in_place_index<1>, std::move(calc)));
}

CalculationArg CalculationArg::string(std::string text) {
  return CalculationArg(Data(std::in_place_index<2>, std::move(text)));
}

CalculationArg CalculationArg::operation(CalculationArg lhs, BinaryOp op, CalculationArg rhs) {
  return CalculationArg(
      Data(std::in_place_index<3>, Rc<const CalculationOperation>::make(std::move(lhs), op, std::move(rhs))));
}

CalculationArg CalculationArg::interpolation(std::string text) {
  return CalculationArg(Data(std::in_place_index<4>, std::move(text)));
}

// Removes one calc() level: calc(calc(1px)) gives the inner 1px, while a min() or an empty calc()
// comes back as it was. The inner argument is copied out, since its record is const and may be
// shared.
CalculationArg simplify_calculation_arg(CalculationArg arg) {
  if (arg.kind() == CalculationArg::Kind::Calculation) {
    const SassCalculation& calc = arg.as_calculation();
    if (calc.name == CalculationName::Calc && !calc.args.empty()) return calc.args.front();
  }
  return arg;
}

}  // namespace tovin
