// The value writer: lists, maps, function references and calculations, walked with an
// explicit work stack.
//
// Blank list elements in CSS mode: rather than asking `is_blank` of every element (a walk of
// its own, quadratic over deep nesting), each element is written after its separator and
// reports its blankness in `last_blank_` when done; a blank element has written nothing, and
// its separator is taken back.
//
// Shortcut: in CSS mode `start_list` writes the leading elements that are written whole at
// once in a loop of its own, most through `write_direct`, beside the general steps, the work
// stack (`list_next` and `start_value` for each element). It applies while the switch is on;
// with it off, and from the first nested element on, the work stack writes. The loop checks
// the text budget where the work stack would (after each separator and each element), so that
// both fail at the same point with the same error. Compared by
// compiler/tests/serializer/value_serializer_test.cpp and the differential test
// (compiler/tests/differential/).
#include <cstdint>
#include <cstring>

#include "error/sass_error.h"
#include "serializer/line_feed.h"
#include "serializer/serializer.h"
#include "utils/shortcuts.h"
#include "value/arg_list.h"
#include "value/calculation.h"
#include "value/function.h"
#include "value/fuzzy_float.h"
#include "value/sass_map.h"
#include "value/sass_value.h"
#include "value/value_budget.h"

namespace tovin {
namespace {

std::string_view separator_text(ListSeparator sep, bool compressed) {
  switch (sep) {
    case ListSeparator::Comma:
      return compressed ? "," : ", ";
    case ListSeparator::Slash:
      return compressed ? "/" : " / ";
    case ListSeparator::Space:
    case ListSeparator::Undecided:
      break;
  }
  return " ";
}

// Inspect mode: an element that would read differently without parentheses.
bool needs_parens_in_list(const SassValue& elem, ListSeparator outer) {
  if (elem.kind() != SassValue::Kind::List || elem.list_brackets() == Brackets::Bracketed ||
      elem.list_elems().size() < 2) {
    return false;
  }
  ListSeparator inner = elem.list_separator();
  switch (outer) {
    case ListSeparator::Comma:
      return inner == ListSeparator::Comma;
    case ListSeparator::Slash:
      return inner == ListSeparator::Comma || inner == ListSeparator::Slash;
    case ListSeparator::Space:
    case ListSeparator::Undecided:
      return inner != ListSeparator::Undecided;
  }
  return false;
}

// Inspect mode: a map key or value that is an unbracketed comma list.
bool needs_parens_in_map(const SassValue& v) {
  return v.kind() == SassValue::Kind::List && v.list_brackets() == Brackets::None &&
         v.list_separator() == ListSeparator::Comma;
}

// A value that `start_value` writes whole, leaving no work on the stack.
bool is_written_at_once(const SassValue& v) {
  switch (v.kind()) {
    case SassValue::Kind::True:
    case SassValue::Kind::False:
    case SassValue::Kind::Null:
    case SassValue::Kind::Color:
    case SassValue::Kind::String:
      return true;
    case SassValue::Kind::Dimension:
      return !v.as_number().as_slash;
    case SassValue::Kind::List:
    case SassValue::Kind::Map:
    case SassValue::Kind::ArgList:
    case SassValue::Kind::FunctionRef:
    case SassValue::Kind::Calculation:
      return false;
  }
  return false;
}

bool value_is_empty_unbracketed_list(const SassValue& v) {
  return v.kind() == SassValue::Kind::List && v.list_brackets() == Brackets::None &&
         v.list_elems().empty();
}

}  // namespace

Status Serializer::drain(size_t base, Status first) {
  Status status = std::move(first);
  while (status.ok() && tasks_.size() > base) {
    // Shared parts can make a container's text far larger than the value: it stops at the
    // budget.
    if (buffer.size() > text_end_) [[unlikely]] {
      status = text_budget_exceeded();
      break;
    }
    Task task = tasks_.back();
    tasks_.pop_back();
    status = step(task);
  }
  if (!status.ok()) tasks_.erase(tasks_.begin() + static_cast<std::ptrdiff_t>(base), tasks_.end());
  if (tasks_.empty()) text_end_ = SIZE_MAX;
  return status;
}

ErrorPtr Serializer::text_budget_exceeded() {
  text_end_ = SIZE_MAX;
  return text_too_long(text_span_);
}

Status Serializer::step(Task& task) {
  switch (task.op) {
    case Task::Op::Value:
      return start_value(*static_cast<const SassValue*>(task.ptr), task.span);
    case Task::Op::ListNext:
      return list_next(task);
    case Task::Op::MapNext:
      map_next(task);
      return ok_status();
    case Task::Op::Number:
      return start_number(*static_cast<const SassNumber*>(task.ptr));
    case Task::Op::CalcNext:
      calculation_next(task);
      return ok_status();
    case Task::Op::CalcArg:
      return start_calculation_arg(*static_cast<const CalculationArg*>(task.ptr));
    case Task::Op::Operator: {
      // Compressed output keeps the spaces only around + and -, where CSS needs them.
      bool spaced = !compressed() || task.bin_op == BinaryOp::Plus || task.bin_op == BinaryOp::Minus;
      if (spaced) buffer += ' ';
      buffer += binary_op_symbol(task.bin_op);
      if (spaced) buffer += ' ';
      return ok_status();
    }
    case Task::Op::Text:
      buffer.append(static_cast<const char*>(task.ptr), task.index);
      return ok_status();
  }
  return ok_status();
}

void Serializer::push_text(std::string_view text) {
  Task task(Task::Op::Text);
  task.ptr = text.data();
  task.index = text.size();
  tasks_.push_back(task);
}

void Serializer::push_value(const SassValue& value, SourceSpan value_span) {
  Task task(Task::Op::Value);
  task.ptr = &value;
  task.span = value_span;
  tasks_.push_back(task);
}

Status Serializer::write_value(const SassValue& value, SourceSpan value_span) {
  size_t base = tasks_.size();
  // A list, the usual value that comes here, goes straight to its writer.
  last_blank_ = false;
  Status first = value.kind() == SassValue::Kind::List
                     ? start_list(value.list_elems(), value.list_separator(), value.list_brackets(), value_span)
                     : start_value(value, value_span);
  // Most values are written whole at once and leave no work.
  if (tasks_.size() == base) return first;
  return drain(base, std::move(first));
}

namespace {

// The body of `write_direct_value`, inlined into the list writer's loop, which calls it for
// every element.
[[gnu::always_inline]] inline bool write_direct(Serializer& out, const SassValue& value) {
  switch (value.kind()) {
    case SassValue::Kind::String: {
      const std::string& text = value.string_text();
      // A long text is left to start_value, after which a list checks its text's size.
      if (text.size() > 64) return false;
      if (value.string_quote() == QuoteKind::Quoted) {
        out.write_quoted_string(text);
        return true;
      }
      if (text.empty() || contains_line_feed(text)) return false;
      out.buffer.append(text.data(), text.size());
      return true;
    }
    case SassValue::Kind::Dimension: {
      const SassNumber& number = value.as_number();
      if (number.as_slash || number.unit.tag() == Unit::Tag::Complex) return false;
      std::string_view unit = number.unit.tag() == Unit::Tag::Unknown ? number.unit.unknown_name().as_str()
                                                                         : unit_tag_text(number.unit.tag());
      char* p = out.buffer.reserve_tail(FuzzyFloat::kMaxTextSize + unit.size());
      p = FuzzyFloat::write_text(p, number.num.value, out.compressed());
      out.buffer.commit(OutputBuffer::copy_text(p, unit));
      return true;
    }
    case SassValue::Kind::Color:
      out.write_color(value.as_color());
      return true;
    case SassValue::Kind::True:
    case SassValue::Kind::False:
    case SassValue::Kind::Null:
    case SassValue::Kind::List:
    case SassValue::Kind::Map:
    case SassValue::Kind::ArgList:
    case SassValue::Kind::FunctionRef:
    case SassValue::Kind::Calculation:
      break;
  }
  return false;
}

}  // namespace

bool Serializer::write_direct_value(const SassValue& value) { return write_direct(*this, value); }

Status Serializer::start_value(const SassValue& value, SourceSpan value_span) {
  last_blank_ = false;
  switch (value.kind()) {
    case SassValue::Kind::True:
      buffer += "true";
      return ok_status();
    case SassValue::Kind::False:
      buffer += "false";
      return ok_status();
    case SassValue::Kind::Null:
      if (inspect) buffer += "null";
      last_blank_ = true;
      return ok_status();
    case SassValue::Kind::Dimension:
      return start_number(value.as_number());
    case SassValue::Kind::List:
      return start_list(value.list_elems(), value.list_separator(), value.list_brackets(), value_span);
    case SassValue::Kind::ArgList:
      // Always comma-separated, whatever separator the arguments came with.
      return start_list(value.as_arg_list().elems, ListSeparator::Comma, Brackets::None, value_span);
    case SassValue::Kind::Color:
      write_color(value.as_color());
      return ok_status();
    case SassValue::Kind::String:
      if (value.string_quote() == QuoteKind::Quoted) {
        write_quoted_string(value.string_text());
      } else {
        write_unquoted_string(value.string_text());
        last_blank_ = value.string_text().empty();
      }
      return ok_status();
    case SassValue::Kind::Map:
      if (!inspect) return write_map(value.as_map(), value_span);  // no CSS form: the error
      start_map(value.as_map(), value_span);
      return ok_status();
    case SassValue::Kind::FunctionRef:
      return write_function_ref(value.as_function(), value_span);
    case SassValue::Kind::Calculation:
      start_calculation(value.as_calculation());
      return ok_status();
  }
  return ok_status();
}

// --- Lists ---------------------------------------------------------------------------------

Status Serializer::write_list(const std::vector<SassValue>& elems, ListSeparator sep,
                              Brackets brackets, SourceSpan value_span) {
  size_t base = tasks_.size();
  Status first = start_list(elems, sep, brackets, value_span);
  return drain(base, std::move(first));
}

Status Serializer::start_list(const std::vector<SassValue>& elems, ListSeparator sep,
                              Brackets brackets, SourceSpan value_span) {
  bool bracketed = brackets == Brackets::Bracketed;
  if (bracketed) {
    buffer += '[';
  } else if (elems.empty()) {
    if (!inspect) return SassError::from_text("() isn't a valid CSS value.", value_span);
    buffer += "()";
    return ok_status();
  }
  // Inspect mode marks a one-element comma or slash list, (1,) or [1,], so that it reads back
  // as a list.
  bool singleton = inspect && elems.size() == 1 &&
                   (sep == ListSeparator::Comma || sep == ListSeparator::Slash);
  if (singleton && !bracketed) buffer += '(';
  Task task(Task::Op::ListNext);
  task.ptr = &elems;
  task.sep = sep;
  task.bracketed = bracketed;
  task.singleton = singleton;
  task.span = value_span;
  // The list's text may take the value budget from here.
  const size_t start = buffer.size();
  if (!inspect && shortcuts_on()) {
    // The elements a list usually holds are written whole at once: those go straight into the
    // buffer, and the work stack takes over only from a nested one on.
    // The separator (three bytes at most) padded to four, so that each is one fixed store.
    const std::string_view separator = separator_text(sep, compressed());
    char separator_bytes[4] = {};
    std::memcpy(separator_bytes, separator.data(), separator.size());
    // Values are not changed while they are written: the list's extent is read once.
    const SassValue* const elem_data = elems.data();
    const size_t elem_count = elems.size();
    // Where the work stack would stop: this list's budget, or the outermost value's.
    const bool outermost = tasks_.empty();
    const size_t text_end = outermost ? start + kMaxValueTextBytes : text_end_;
    auto over_budget = [&] { return outermost ? text_too_long(value_span) : text_budget_exceeded(); };
    for (; task.index < elem_count && is_written_at_once(elem_data[task.index]); ++task.index) {
      const SassValue& elem = elem_data[task.index];
      size_t mark = buffer.size();
      if (task.any_written) {
        char* p = buffer.reserve_tail(sizeof separator_bytes);
        std::memcpy(p, separator_bytes, sizeof separator_bytes);
        buffer.commit(p + separator.size());
        if (buffer.size() > text_end) [[unlikely]]
          return over_budget();
      }
      // None of the values written directly is blank.
      if (write_direct(*this, elem)) {
        task.any_written = true;
        if (buffer.size() > text_end) [[unlikely]]
          return over_budget();
        continue;
      }
      TOVIN_TRY(start_value(elem, value_span));
      if (buffer.size() > text_end) [[unlikely]]
        return over_budget();
      if (last_blank_) {
        buffer.resize(mark);
      } else {
        task.any_written = true;
      }
    }
    if (task.index == elems.size()) {
      if (bracketed) buffer += ']';
      last_blank_ = !bracketed && !task.any_written;
      return ok_status();
    }
  }
  if (tasks_.empty()) {
    text_end_ = start + kMaxValueTextBytes;
    text_span_ = value_span;
  }
  tasks_.push_back(task);
  return ok_status();
}

Status Serializer::list_next(Task& task) {
  const auto& elems = *static_cast<const std::vector<SassValue>*>(task.ptr);
  if (task.pending) {
    if (last_blank_) {
      buffer.resize(task.mark);
    } else {
      task.any_written = true;
    }
    task.pending = false;
  }
  if (task.index == elems.size()) {
    if (task.singleton) {
      buffer += task.sep == ListSeparator::Comma ? ',' : '/';
      buffer += task.bracketed ? ']' : ')';
    } else if (task.bracketed) {
      buffer += ']';
    }
    last_blank_ = !task.bracketed && !task.any_written;
    return ok_status();
  }
  const SassValue& elem = elems[task.index++];
  if (!inspect && value_is_empty_unbracketed_list(elem)) {
    // Blank, and it has no CSS form of its own: skip it without writing.
    tasks_.push_back(task);
    return ok_status();
  }
  bool first = inspect ? task.index == 1 : !task.any_written;
  task.mark = buffer.size();
  if (!first) buffer += separator_text(task.sep, compressed());
  task.pending = !inspect;
  tasks_.push_back(task);
  if (inspect && needs_parens_in_list(elem, task.sep)) {
    buffer += '(';
    push_text(")");
  }
  push_value(elem, task.span);
  return ok_status();
}

// --- Maps ----------------------------------------------------------------------------------

Status Serializer::write_map(const SassMap& map, SourceSpan value_span) {
  if (!inspect) {
    Serializer inner(options, source_map, span, true);
    TOVIN_TRY(inner.write_map(map, value_span));
    inner.buffer += " isn't a valid CSS value.";
    return SassError::from_message(inner.take_buffer(), value_span);
  }
  size_t base = tasks_.size();
  start_map(map, value_span);
  return drain(base, ok_status());
}

void Serializer::start_map(const SassMap& map, SourceSpan value_span) {
  // The outermost map's text may take the value budget from here.
  if (tasks_.empty()) {
    text_end_ = buffer.size() + kMaxValueTextBytes;
    text_span_ = value_span;
  }
  buffer += '(';
  Task task(Task::Op::MapNext);
  task.ptr = &map;
  task.span = value_span;
  tasks_.push_back(task);
}

void Serializer::map_next(Task& task) {
  const auto& entries = static_cast<const SassMap*>(task.ptr)->entries();
  if (task.index == entries.size()) {
    buffer += ')';
    return;
  }
  const MapEntry& entry = entries[task.index++];
  if (task.index > 1) buffer += ", ";
  tasks_.push_back(task);
  // Pushed in reverse: key, ": ", value, each wrapped when it is an unbracketed comma list.
  bool wrap_value = needs_parens_in_map(entry.value);
  if (wrap_value) push_text(")");
  push_value(entry.value, entry.key_span);
  if (wrap_value) push_text("(");
  push_text(": ");
  if (needs_parens_in_map(entry.key)) {
    push_text(")");
    buffer += '(';
  }
  push_value(entry.key, entry.key_span);
}

// --- Function references -------------------------------------------------------------------

Status Serializer::write_function_ref(const SassFunction& function, SourceSpan value_span) {
  if (!inspect) {
    Serializer inner(options, source_map, span, true);
    TOVIN_TRY(inner.write_function_ref(function, value_span));
    inner.buffer += " isn't a valid CSS value.";
    return SassError::from_message(inner.take_buffer(), value_span);
  }
  buffer += "get-function(";
  write_quoted_string(function.name.as_str());
  buffer += ')';
  return ok_status();
}

// --- Calculations --------------------------------------------------------------------------

Status Serializer::write_calculation(const SassCalculation& calc) {
  size_t base = tasks_.size();
  start_calculation(calc);
  return drain(base, ok_status());
}

Status Serializer::write_calculation_arg(const CalculationArg& arg) {
  size_t base = tasks_.size();
  Status first = start_calculation_arg(arg);
  return drain(base, std::move(first));
}

void Serializer::start_calculation(const SassCalculation& calc) {
  buffer += calculation_name_text(calc.name);
  buffer += '(';
  Task task(Task::Op::CalcNext);
  task.ptr = &calc;
  tasks_.push_back(task);
}

void Serializer::calculation_next(Task& task) {
  const auto& args = static_cast<const SassCalculation*>(task.ptr)->args;
  if (task.index == args.size()) {
    buffer += ')';
    return;
  }
  if (task.index > 0) {
    buffer += ',';
    write_optional_space();
  }
  const CalculationArg& arg = args[task.index++];
  tasks_.push_back(task);
  Task next(Task::Op::CalcArg);
  next.ptr = &arg;
  tasks_.push_back(next);
}

Status Serializer::start_calculation_arg(const CalculationArg& arg) {
  switch (arg.kind()) {
    case CalculationArg::Kind::Number:
      return start_number(arg.as_number());
    case CalculationArg::Kind::Calculation:
      start_calculation(arg.as_calculation());
      return ok_status();
    case CalculationArg::Kind::String:
    case CalculationArg::Kind::Interpolation:
      buffer += arg.text();
      return ok_status();
    case CalculationArg::Kind::Operation:
      break;
  }
  const CalculationOperation& operation = arg.as_operation();
  BinaryOp op = operation.op;
  const CalculationArg& lhs = operation.lhs;
  const CalculationArg& rhs = operation.rhs;
  bool wrap_lhs = lhs.kind() == CalculationArg::Kind::Interpolation ||
                  (lhs.kind() == CalculationArg::Kind::Operation &&
                   binary_op_precedence(lhs.as_operation().op) < binary_op_precedence(op));
  bool wrap_rhs = rhs.kind() == CalculationArg::Kind::Interpolation;
  if (rhs.kind() == CalculationArg::Kind::Operation && op != BinaryOp::Plus) {
    BinaryOp inner = rhs.as_operation().op;
    wrap_rhs = op == BinaryOp::Div || inner == BinaryOp::Plus || inner == BinaryOp::Minus;
  }
  // Pushed in reverse: lhs, operator, rhs.
  if (wrap_rhs) push_text(")");
  Task right(Task::Op::CalcArg);
  right.ptr = &rhs;
  tasks_.push_back(right);
  if (wrap_rhs) push_text("(");
  Task symbol(Task::Op::Operator);
  symbol.bin_op = op;
  tasks_.push_back(symbol);
  if (wrap_lhs) {
    push_text(")");
    buffer += '(';
  }
  Task left(Task::Op::CalcArg);
  left.ptr = &lhs;
  tasks_.push_back(left);
  return ok_status();
}

}  // namespace tovin
