#pragma once
// ConfiguredValue: one variable's value in a `with` clause.
#include <optional>
#include <string>

#include "source/source_span.h"
#include "value/sass_value.h"

namespace tovin {

// The evaluated value of one configured variable of a `with` clause.
struct ConfiguredValue {
  SassValue value;
  std::optional<SourceSpan> configuration_span;

  void write_debug(std::string& out) const;
};

}  // namespace tovin
