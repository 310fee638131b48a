#pragma once
// A syntax-tree node paired with the span it was written at.
#include <string>

#include "source/source_span.h"

namespace tovin {

// A syntax-tree node with the span it was written at: an identifier with span, an expression
// with span, a query with span.
template <class T>
struct Located {
  T node;
  SourceSpan span;

  // "Located { node: .., span: .. }"; the node writes its own debug text.
  void write_debug(std::string& out) const {
    out += "Located { node: ";
    node.write_debug(out);
    out += ", span: ";
    span.write_debug(out);
    out += " }";
  }
};

}  // namespace tovin
