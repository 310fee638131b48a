// Control-flow rules: @if, @for, @each and @while. Each runs in one scope of its own (for
// @if, the chosen body's), sets loop variables straight into that scope, and stops at the first
// @return value, which becomes its outcome.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "ast/stmt_records.h"
#include "error/sass_error.h"
#include "evaluate/nested_run.h"
#include "evaluate/visitor_state.h"
#include "evaluate/without_slash.h"
#include "serializer/serialize_value.h"
#include "utils/shortcuts.h"
#include "value/number.h"
#include "value/sass_map.h"

namespace tovin {

namespace {

bool control_flow_is_truthy(const SassValue& value) {
  return value.kind() != SassValue::Kind::False && value.kind() != SassValue::Kind::Null;
}

// The shortest text that reads back as `x`, never with an exponent.
std::string control_flow_double_text(double x) {
  if (std::isnan(x)) return "NaN";
  if (std::isinf(x)) return x < 0 ? "-inf" : "inf";
  // The largest double takes 309 digits in fixed form.
  char buffer[400];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed);
  return std::string(buffer, written.ptr);
}

// `x` as an integer when it is one within the fuzzy tolerance, saturating at the bounds of
// int64_t; else "<x> is not an int." at `span`.
Result<int64_t> control_flow_assert_int(double x, SourceSpan span) {
  if (std::isfinite(x)) {
    const double rounded = std::round(x);
    if (fuzzy_equals(x, rounded)) {
      // 2^63 is exactly representable; anything at or beyond it saturates.
      constexpr double kTwoTo63 = 9223372036854775808.0;
      if (rounded >= kTwoTo63) return std::numeric_limits<int64_t>::max();
      if (rounded <= -kTwoTo63) return std::numeric_limits<int64_t>::min();
      return static_cast<int64_t>(rounded);
    }
  }
  return SassError::from_message(control_flow_double_text(x) + " is not an int.", span);
}

bool control_flow_is_saturated(int64_t n) {
  return n == std::numeric_limits<int64_t>::max() || n == std::numeric_limits<int64_t>::min();
}

Result<SassNumber> control_flow_expect_number(SassValue value, SourceSpan span) {
  if (value.is_number()) return value.as_number();
  std::string text = TOVIN_TRY(inspect_value(value, span));
  text += " is not a number.";
  return SassError::from_message(std::move(text), span);
}

// The elements @each walks: `as_list` into `storage`. Shortcut beside that copy: while
// shortcuts_on() a list's own elements are read in place. Compared with the copy by
// compiler/tests/evaluate/evaluator_shortcuts_test.cpp and compiler/tests/differential/.
const std::vector<SassValue>& control_flow_elements(const SassValue& value, std::vector<SassValue>& storage) {
  if (shortcuts_on() && value.is_list()) return value.list_elems();
  storage = value.as_list();
  return storage;
}

}  // namespace

Result<StmtOutcome> Visitor::run_control_flow_body(const AstBody& body) {
  for (const AstStmt& stmt : body) {
    StmtOutcome outcome = TOVIN_TRY(visit_stmt(stmt));
    if (outcome) return outcome;
  }
  return StmtOutcome();
}

Result<StmtOutcome> Visitor::visit_if(const AstIf& rule) {
  const AstBody* chosen = rule.else_clause ? &*rule.else_clause : nullptr;
  for (const AstIfClause& clause : rule.if_clauses) {
    const SassValue condition = TOVIN_TRY(visit_expr(clause.condition));
    if (control_flow_is_truthy(condition)) {
      chosen = &clause.body;
      break;
    }
  }
  if (!chosen) return StmtOutcome();
  NestedRun run(*this);
  run.new_scope();
  return run_control_flow_body(*chosen);
}

Result<StmtOutcome> Visitor::visit_while(const AstWhile& rule) {
  NestedRun run(*this);
  run.new_scope();
  StmtOutcome outcome;
  while (!outcome) {
    const SassValue condition = TOVIN_TRY(visit_expr(rule.condition));
    if (!control_flow_is_truthy(condition)) break;
    outcome = TOVIN_TRY(run_control_flow_body(rule.body));
  }
  return outcome;
}

Result<StmtOutcome> Visitor::visit_for(const AstFor& rule) {
  SassValue from_value = TOVIN_TRY(visit_expr(rule.from.node));
  const SassNumber from = TOVIN_TRY(control_flow_expect_number(std::move(from_value), rule.from.span));
  SassValue to_value = TOVIN_TRY(visit_expr(rule.to.node));
  const SassNumber to = TOVIN_TRY(control_flow_expect_number(std::move(to_value), rule.to.span));
  if (!to.unit.comparable(from.unit)) {
    return SassError::from_text("to and from values have incompatible units", rule.from.span.merge(rule.to.span));
  }
  const int64_t start = TOVIN_TRY(control_flow_assert_int(from.value(), rule.from.span));
  const int64_t bound =
      TOVIN_TRY(control_flow_assert_int(convert_unit_value(to.unit, from.unit, to.value()), rule.to.span));
  // A saturated start would loop about 2^63 times just as a saturated bound would.
  constexpr std::string_view kTooLarge = "@for loop upper bound exceeds valid integer representation (i64::MAX)";
  if (control_flow_is_saturated(bound)) return SassError::from_text(kTooLarge, rule.to.span);
  if (control_flow_is_saturated(start)) return SassError::from_text(kTooLarge, rule.from.span);

  const int64_t step = start <= bound ? 1 : -1;
  const int64_t end = rule.is_exclusive ? bound : bound + step;
  if (start == end) return StmtOutcome();

  NestedRun run(*this);
  run.new_scope();
  StmtOutcome outcome;
  for (int64_t i = start; i != end && !outcome; i += step) {
    run_.environment->scopes().insert_var_at(rule.variable.node, SassValue::number(static_cast<double>(i), from.unit));
    outcome = TOVIN_TRY(run_control_flow_body(rule.body));
  }
  return outcome;
}

// Shortcut beside destructuring the map's pair lists (SassMap::as_list, then each pair as a
// list): while shortcuts_on(), several variables over a map take each entry's key and value
// straight from it, without a pair list made for every entry. With one variable, a value that
// is not a map, or the switch off, the elements are walked as lists. Compared with the pair
// lists by compiler/tests/evaluate/evaluator_shortcuts_test.cpp and compiler/tests/differential/.
Result<StmtOutcome> Visitor::visit_each(const AstEach& rule) {
  const SassValue list = TOVIN_TRY(visit_expr(rule.list));
  const SassMap* by_entry = shortcuts_on() && list.kind() == SassValue::Kind::Map && rule.variables.size() > 1
                                ? &list.as_map()
                                : nullptr;
  std::vector<SassValue> storage;
  const std::vector<SassValue>& elements = by_entry ? storage : control_flow_elements(list, storage);
  const size_t count = by_entry ? by_entry->size() : elements.size();

  NestedRun run(*this);
  run.new_scope();
  // The variables in order take the items, null past the last one.
  auto bind = [&](size_t item_count, auto item) {
    size_t i = 0;
    for (const Identifier& variable : rule.variables) {
      run_.environment->scopes().insert_var_at(variable, i < item_count ? without_slash(item(i)) : SassValue::null());
      ++i;
    }
  };
  StmtOutcome outcome;
  std::vector<SassValue> item_storage;
  for (size_t e = 0; e < count && !outcome; ++e) {
    if (by_entry) {
      const MapEntry& entry = by_entry->entries()[e];
      bind(2, [&](size_t i) -> const SassValue& { return i == 0 ? entry.key : entry.value; });
    } else if (rule.variables.size() == 1) {
      run_.environment->scopes().insert_var_at(rule.variables.front(), without_slash(elements[e]));
    } else {
      const std::vector<SassValue>& items = control_flow_elements(elements[e], item_storage);
      bind(items.size(), [&](size_t i) -> const SassValue& { return items[i]; });
    }
    outcome = TOVIN_TRY(run_control_flow_body(rule.body));
  }
  return outcome;
}

}  // namespace tovin
