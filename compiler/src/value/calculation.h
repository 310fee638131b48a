#pragma once
// Calculation values: calc(), min(), max() and clamp() with their arguments.
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "utils/rc.h"
#include "value/binary_op.h"
#include "value/number.h"
#include "value/value_enums.h"

namespace tovin {

struct SassCalculation;
struct CalculationOperation;

// One argument of a calculation. Nested calculations and operations are shared records, so
// copying an argument never copies a tree.
class CalculationArg {
 public:
  enum class Kind : uint8_t { Number, Calculation, String, Operation, Interpolation };

  static CalculationArg number(SassNumber n);
  static CalculationArg calculation(SassCalculation calc);
  static CalculationArg calculation(Rc<const SassCalculation> calc);
  static CalculationArg string(std::string text);
  static CalculationArg operation(CalculationArg lhs, BinaryOp op, CalculationArg rhs);
  static CalculationArg interpolation(std::string text);

  Kind kind() const { return static_cast<Kind>(data_.index()); }
  const SassNumber& as_number() const { return std::get<0>(data_); }
  const SassCalculation& as_calculation() const { return *std::get<1>(data_); }
  const Rc<const SassCalculation>& calculation_ptr() const { return std::get<1>(data_); }
  // The text of a String or an Interpolation.
  const std::string& text() const {
    return kind() == Kind::String ? std::get<2>(data_) : std::get<4>(data_);
  }
  const CalculationOperation& as_operation() const { return *std::get<3>(data_); }

  bool equals(const CalculationArg& other) const;
  void write_debug(std::string& out) const;

 private:
  using Data = std::variant<SassNumber, Rc<const SassCalculation>, std::string,
                            Rc<const CalculationOperation>, std::string>;
  explicit CalculationArg(Data d) : data_(std::move(d)) {}
  Data data_;
};

struct CalculationOperation : RcObject {
  CalculationOperation(CalculationArg l, BinaryOp o, CalculationArg r)
      : lhs(std::move(l)), op(o), rhs(std::move(r)) {}
  CalculationArg lhs;
  BinaryOp op;
  CalculationArg rhs;
};

// calc(), min(), max() or clamp() with its arguments.
struct SassCalculation : RcObject {
  CalculationName name = CalculationName::Calc;
  std::vector<CalculationArg> args;

  SassCalculation() = default;
  SassCalculation(CalculationName n, std::vector<CalculationArg> a) : name(n), args(std::move(a)) {}

  bool equals(const SassCalculation& other) const;
  void write_debug(std::string& out) const;
};

// A calc() argument is replaced by its single inner argument; anything else is unchanged.
CalculationArg simplify_calculation_arg(CalculationArg arg);

}  // namespace tovin
