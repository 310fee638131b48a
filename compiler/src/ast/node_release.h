#pragma once
#include <memory>

namespace tovin {

// Drops one holder of a shared syntax-tree record. When it was the last one, the record is
// destroyed only after the destruction already running (if any) has returned: records freed
// meanwhile wait in a queue drained by the outermost call. Tearing down a tree of any depth
// (a binary-operator chain of 100,000 operands is built without any parser recursion) thus
// takes constant stack. Expressions, statements and supports conditions release their shared
// children through it.
void release_node(std::shared_ptr<const void> node) noexcept;

}  // namespace tovin
