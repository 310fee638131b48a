/*
 * Appends a debug text of the value and its span to the caller's string, writing None without a
 * span.
 */
#include "evaluate/configured_value.h"

namespace tovin {

void ConfiguredValue::write_debug(std::string& out) const {
  out += "ConfiguredValue { value: ";
  value.write_debug(out);
  out += ", configuration_span: ";
  if (configuration_span) {
    out += "Some(";
    configuration_span->write_debug(out);
    out += ')';
  } else {
    out += "None";
  }
  out += " }";
}

}  // namespace tovin
