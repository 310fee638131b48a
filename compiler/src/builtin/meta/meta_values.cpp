// feature-exists, inspect, type-of and keywords: what a value is and how it reads.
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "builtin/argument_assert.h"
#include "builtin/meta/meta_functions.h"
#include "error/sass_error.h"
#include "serializer/serialize_value.h"
#include "value/arg_list.h"
#include "value/argument_result.h"
#include "value/sass_map.h"
#include "value/sass_value.h"

namespace tovin {

namespace {

// The array size must equal the number of names. A larger size would leave empty entries at the
// end, and feature-exists("") would then answer true.
constexpr std::array<std::string_view, 5> kMetaKnownFeatures = {
    "global-variable-shadowing", "extend-selector-pseudoclass", "units-level-3", "at-error", "custom-property",
};

// Goes by the kind alone. True and False are separate kinds that share "bool", and an argument
// list reads "arglist", not "list". The switch has no default, so a compiler can warn when a new
// kind lacks a name.
std::string_view meta_type_name(SassValue::Kind kind) {
  switch (kind) {
    case SassValue::Kind::True:
    case SassValue::Kind::False:
      return "bool";
    case SassValue::Kind::Null:
      return "null";
    case SassValue::Kind::Dimension:
      return "number";
    case SassValue::Kind::List:
      return "list";
    case SassValue::Kind::Color:
      return "color";
    case SassValue::Kind::String:
      return "string";
    case SassValue::Kind::Map:
      return "map";
    case SassValue::Kind::ArgList:
      return "arglist";
    case SassValue::Kind::FunctionRef:
      return "function";
    case SassValue::Kind::Calculation:
      return "calculation";
  }
  // Reached only by a kind that no case names.
  return "null";
}

}  // namespace

// An unknown feature is an answer, false, and not an error; only a missing, surplus or non-string
// argument fails.
Result<SassValue> meta_feature_exists(ArgumentResult&& arguments, BuiltinContext&) {
  TOVIN_TRY(arguments.max_args(1));
  SpannedValue feature = TOVIN_TRY(arguments.get_err(0, "feature"));
  StringArgument text = TOVIN_TRY(assert_string_argument(feature.value, "feature", arguments.span));
  // The text must match a whole name exactly: "units-level-3" is found, "units-level" is not.
  for (std::string_view known : kMetaKnownFeatures) {
    if (text.text == known) return SassValue::true_value();
  }
  return SassValue::false_value();
}

Result<SassValue> meta_inspect(ArgumentResult&& arguments, BuiltinContext&) {
  TOVIN_TRY(arguments.max_args(1));
  SpannedValue value = TOVIN_TRY(arguments.get_err(0, "value"));
  // The result is unquoted because the inspected text already carries any quotes it needs; a
  // quoted result would put a second pair around them.
  return SassValue::unquoted(TOVIN_TRY(inspect_value(value.value, arguments.span)));
}

Result<SassValue> meta_type_of(ArgumentResult&& arguments, BuiltinContext&) {
  TOVIN_TRY(arguments.max_args(1));
  SpannedValue value = TOVIN_TRY(arguments.get_err(0, "value"));
  return SassValue::unquoted(std::string(meta_type_name(value.value.kind())));
}

// The keywords in the order they were passed; reading them also tells the callable that took
// the argument list that its extra keywords were wanted.
Result<SassValue> meta_keywords(ArgumentResult&& arguments, BuiltinContext&) {
  TOVIN_TRY(arguments.max_args(1));
  SpannedValue args = TOVIN_TRY(arguments.get_err(0, "args"));
  // A plain list is refused even when empty, since only the ArgList kind has keywords to read.
  if (args.value.kind() != SassValue::Kind::ArgList) {
    std::string message = "$args: ";
    message += TOVIN_TRY(inspect_value(args.value, arguments.span));
    message += " is not an argument list.";
    return SassError::from_message(std::move(message), arguments.span);
  }
  const ArgList& list = args.value.as_arg_list();
  // Marked before the loop and without looking at the count, so reading an empty set of keywords
  // counts as access too.
  list.mark_keywords_accessed();
  SassMap keywords;
  for (const auto& [name, value] : list.keywords) {
    // Keys are unquoted strings here, unlike the quoted keys that module-variables and
    // module-functions give.
    keywords.insert(SassValue::unquoted(std::string(name.as_str())), arguments.span, value);
  }
  return SassValue::map(std::move(keywords));
}

}  // namespace tovin
