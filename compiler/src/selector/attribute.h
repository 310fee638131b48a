#pragma once
// Attribute selectors.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "source/source_span.h"
#include "selector/qualified_name.h"
#include "utils/rc.h"
#include "utils/small_block_pool.h"

namespace tovin {

class SelectorHasher;

enum class AttributeOp : uint8_t {
  Any,       // [name]: no operator and no value
  Equals,    // =
  Include,   // ~=
  Dash,      // |=
  Prefix,    // ^=
  Suffix,    // $=
  Contains,  // *=
};

// An attribute selector. Shared immutable through `Rc` by the simple selector that holds it.
struct Attribute : PooledRcObject {
  QualifiedName attr;
  // Without quotes and with escapes resolved; empty when `op` is `Any`.
  std::string value;
  // A single character after the value, such as "i".
  std::optional<uint32_t> modifier;
  AttributeOp op = AttributeOp::Any;
  // From the first character after "[" through "]".
  SourceSpan span;

  Attribute(QualifiedName attr, std::string value, std::optional<uint32_t> modifier, AttributeOp op,
            SourceSpan span)
      : attr(attr), value(std::move(value)), modifier(modifier), op(op), span(span) {}

  // Everything but the span.
  bool equals(const Attribute& other) const {
    return attr.equals(other.attr) && value == other.value && modifier == other.modifier &&
           op == other.op;
  }
  void hash(SelectorHasher& hasher) const;
  // "[", the name, then the operator and the value (bare when it reads back as an identifier,
  // else quoted) and the modifier, then "]".
  void write(std::string& out) const;
  void write_debug(std::string& out) const;
};

// Whether an attribute value can be written without quotes and read back unchanged: a
// non-empty run of name characters that starts with a non-numeric name start. A backslash
// would read back as an escape, so it always needs quotes.
bool is_bare_attribute_value(std::string_view value);

}  // namespace tovin
