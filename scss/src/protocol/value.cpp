#include "protocol/value.h"

namespace corvane::protocol {

// Defined here, where every message inside a value is complete.
bool Value::operator==(const Value&) const = default;

}  // namespace corvane::protocol
