/*
 * Writes numbers with their units. A plain number is written at once, while a slash form is queued
 * as tasks that write_number then drains. A number that can't be CSS becomes an error, whose
 * message takes its text from inspect_number and a separate Serializer.
 */
#include "serializer/number_text.h"

#include "error/sass_error.h"
#include "serializer/serializer.h"
#include "value/fuzzy_float.h"

namespace tovin {

void Serializer::write_number_text(double x) {
  // Room for the longest text is reserved first; only the part up to the end returned by
  // write_text is committed.
  char* tail = buffer.reserve_tail(FuzzyFloat::kMaxTextSize);
  buffer.commit(FuzzyFloat::write_text(tail, x, compressed()));
}

Status Serializer::write_number(const SassNumber& number) {
  // The depth before this number marks which tasks belong to it, apart from those queued earlier.
  size_t base = tasks_.size();
  Status first = start_number(number);
  return drain(base, std::move(first));
}

// A slash form queues numerator, "/" and denominator; a plain number is written at once.
Status Serializer::start_number(const SassNumber& number) {
  if (number.as_slash) {
    // Pushed in reverse because the last task runs first: for `1/2` the order is 2, "/", 1. The
    // tasks hold pointers into the number, which must outlive them.
    Task denom{Task::Op::Number};
    denom.ptr = &number.as_slash->denom;
    tasks_.push_back(denom);
    push_text("/");
    Task numer{Task::Op::Number};
    numer.ptr = &number.as_slash->numer;
    tasks_.push_back(numer);
    return ok_status();
  }
  // Checked before the digits are written, so a rejected number leaves no partial text in the
  // buffer.
  if (!inspect && number.unit.is_complex()) {
    std::string message = TOVIN_TRY(inspect_number(number, options, span));
    message += " isn't a valid CSS value.";
    return SassError::from_message(std::move(message), span);
  }
  write_number_text(number.num.value);
  // Known and unknown units by name; a complex unit of one numerator through its own writer.
  switch (number.unit.tag()) {
    case Unit::Tag::None:
      return ok_status();
    case Unit::Tag::Unknown:
      buffer += number.unit.unknown_name().as_str();
      return ok_status();
    case Unit::Tag::Complex:
      return write_formatted([&](std::string& out) { number.unit.write_text(out); });
    default:
      buffer += unit_tag_text(number.unit.tag());
      return ok_status();
  }
}

Result<std::string> inspect_number(const SassNumber& number, const CompileOptions& options,
                                   SourceSpan span) {
  Serializer serializer(options, nullptr, span, true);
  TOVIN_TRY(serializer.write_number(number));
  return serializer.take_buffer();
}

}  // namespace tovin
