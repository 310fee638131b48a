/*
 * Hands the arguments of one call to a built-in, one lookup at a time. A lookup tries the keyword
 * first and then the position. A keyword is erased once taken, while a positional keeps its slot
 * and only has its index recorded in touched. After the lookups, get_variadic() collects what is
 * left, so both records must be up to date by then.
 */
#include "value/argument_result.h"

#include <string>
#include <utility>

#include "error/sass_error.h"

namespace tovin {
namespace {

// Out of line, so that the lookups they end do not set up a frame for building a message.
[[gnu::cold, gnu::noinline]] ErrorPtr too_many_arguments_error(size_t n, size_t count, SourceSpan span) {
  std::string message = "Only " + std::to_string(n) + " argument";
  if (n != 1) message += 's';
  message += " allowed, but " + std::to_string(count);
  message += count == 1 ? " was passed." : " were passed.";
  return SassError::from_message(std::move(message), span);
}

[[gnu::cold, gnu::noinline]] ErrorPtr missing_argument_error(std::string_view name, SourceSpan span) {
  std::string message = "Missing argument $";
  message += name;
  message += '.';
  return SassError::from_message(std::move(message), span);
}

}  // namespace

// Call before any lookup: a keyword already taken no longer counts, while a taken positional still
// does. With n = 1 and two arguments the error reads "Only 1 argument allowed, but 2 were passed."
Status ArgumentResult::max_args(size_t n) const {
  const size_t count = positional.size() + named.size();
  if (count <= n) return ok_status();
  return too_many_arguments_error(n, count, span);
}

// Pass the name without its dollar sign, which the error message adds.
Result<SpannedValue> ArgumentResult::get_err_by_name(size_t position, std::string_view name) {
  // Taken straight into the result: an argument is moved once on its way to the built-in.
  if (!named.empty()) {
    if (std::optional<SpannedValue> found = get_named(name)) return std::move(*found);
  }
  touched.insert(position);
  if (position < positional.size()) return SpannedValue{positional[position].take(), span};
  return missing_argument_error(name, span);
}

std::optional<SpannedValue> ArgumentResult::get(size_t position, std::string_view name) {
  if (std::optional<SpannedValue> found = get_named(name)) return found;
  return get_positional(position);
}

SassValue ArgumentResult::default_arg(size_t position, std::string_view name, SassValue fallback) {
  if (std::optional<SpannedValue> found = get(position, name)) return std::move(found->value);
  return fallback;
}

std::optional<SpannedValue> ArgumentResult::get_named(std::string_view name) {
  // Most calls pass no keyword: the name is not even interned then.
  if (named.empty()) return std::nullopt;
  auto it = named.find(Identifier::from_text(name));
  if (it == named.end()) return std::nullopt;
  // The value is moved out before the erase destroys its entry; a second lookup of the name finds
  // nothing.
  SpannedValue taken{std::move(it.value()), span};
  named.erase(it);
  return taken;
}

std::optional<SpannedValue> ArgumentResult::get_positional(size_t index) {
  // Recorded even when the index is past the end.
  touched.insert(index);
  if (index >= positional.size()) return std::nullopt;
  return SpannedValue{positional[index].take(), span};
}

// Any keyword still here was asked for by no lookup, so it is an error, naming just the first one.
Result<std::vector<SpannedValue>> ArgumentResult::get_variadic() && {
  if (!named.empty()) {
    std::string message = "No argument named $";
    message += named.begin()->first.as_str();
    message += '.';
    return SassError::from_message(std::move(message), span);
  }
  // Counted first: most calls have taken every positional already and then allocate nothing.
  size_t left = 0;
  // Counted slot by slot because touched may hold indices past the end: with three positionals and
  // touched {0, 3}, two are left, not 3 - 2 = 1.
  for (size_t i = 0; i < positional.size(); ++i) left += !touched.contains(i);
  std::vector<SpannedValue> rest;
  if (left == 0) return rest;
  rest.reserve(left);
  for (size_t i = 0; i < positional.size(); ++i) {
    if (!touched.contains(i)) rest.push_back(SpannedValue{std::move(positional[i]), span});
  }
  return rest;
}

// Taken positionals still print in their slots, so read them against touched; taken keywords are
// gone.
void ArgumentResult::write_debug(std::string& out) const {
  out += "ArgumentResult { positional: [";
  for (size_t i = 0; i < positional.size(); ++i) {
    if (i) out += ", ";
    positional[i].write_debug(out);
  }
  out += "], named: {";
  bool first = true;
  for (const auto& [name, value] : named) {
    if (!first) out += ", ";
    first = false;
    name.write_debug(out);
    out += ": ";
    value.write_debug(out);
  }
  out += "}, separator: ";
  out += list_separator_name(separator);
  out += ", span: ";
  span.write_debug(out);
  out += ", touched: {";
  first = true;
  touched.for_each([&](size_t index) {
    if (!first) out += ", ";
    first = false;
    out += std::to_string(index);
  });
  out += "} }";
}

// Also belongs before the lookups: taking the only keyword would make the call look empty.
Status require_some_argument(const ArgumentResult& arguments) {
  if (!arguments.positional.empty() || !arguments.named.empty()) return ok_status();
  return SassError::from_text("At least one argument must be passed.", arguments.span);
}

}  // namespace tovin
