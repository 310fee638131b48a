#pragma once
#include <string>

#include "ast/debug_fields.h"
#include "error/source_span.h"

namespace tovin {

// A syntax-tree node with the span it was written at: an identifier with span, an expression
// with span, a query with span.
template <class T>
struct Located {
  T node;
  SourceSpan span;

  void write_debug(std::string& out) const {
    debug::Record(out, "Located").field("node", node).field("span", span).finish();
  }
};

}  // namespace tovin
