// load-css: another stylesheet's statements run where the mixin is included, in the scope there,
// as @import runs a stylesheet without module rules; module rules of the loaded stylesheet bind
// namespaces of its own. A $with map is checked but configures nothing.
#include <string>
#include <utility>
#include <vector>

#include "builtin/argument_assert.h"
#include "builtin/meta/meta_functions.h"
#include "error/sass_error.h"
#include "evaluate/argument_result.h"
#include "evaluate/visitor.h"
#include "evaluate/warning.h"
#include "serializer/serialize_value.h"
#include "value/arg_list.h"
#include "value/sass_map.h"

namespace tovin {

namespace {

// $with must be a map; an empty list and an argument list without positional values count as
// an empty one.
Status meta_load_css_check_with_kind(const SassValue& with, SourceSpan span) {
  if (with.is_null() || with.kind() == SassValue::Kind::Map) return ok_status();
  if (with.kind() == SassValue::Kind::List && with.list_elems().empty()) return ok_status();
  if (with.kind() == SassValue::Kind::ArgList && with.as_arg_list().elems.empty()) return ok_status();
  std::string message = "$with: ";
  message += TOVIN_TRY(inspect_value(with, span));
  message += " is not a map.";
  return SassError::from_message(std::move(message), span);
}

// The keys of $with must be strings, each variable named once.
Status meta_load_css_check_with_keys(const SassMap& with, SourceSpan span) {
  std::vector<Identifier> seen;
  for (const MapEntry& entry : with.entries()) {
    StringArgument key = TOVIN_TRY(assert_string_argument(entry.key, "with key", span));
    const Identifier name = Identifier::from_string(std::move(key.text));
    for (Identifier earlier : seen) {
      if (earlier != name) continue;
      std::string message = "The variable ";
      message += name.as_str();
      message += " was configured twice.";
      return SassError::from_message(std::move(message), entry.key_span);
    }
    seen.push_back(name);
  }
  return ok_status();
}

}  // namespace

Status meta_load_css(ArgumentResult&& arguments, Visitor& visitor) {
  TOVIN_TRY(arguments.max_args(2));
  SpannedValue module = TOVIN_TRY(arguments.get_err(0, "module"));
  StringArgument url = TOVIN_TRY(assert_string_argument(module.value, "module", arguments.span));
  const SassValue with = arguments.default_arg(1, "with", SassValue::null());
  TOVIN_TRY(meta_load_css_check_with_kind(with, arguments.span));
  if (!with.is_null()) {
    print_warning(visitor.options(), visitor.source_map(),
                  "`tovin` does not currently support the $with parameter of load-css. This file will be imported "
                  "the same way it would using `@import`.",
                  arguments.span);
    if (with.kind() == SassValue::Kind::Map) TOVIN_TRY(meta_load_css_check_with_keys(with.as_map(), arguments.span));
  }

  return visitor.load_css(url.text, arguments.span);
}

}  // namespace tovin
