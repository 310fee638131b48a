#pragma once
// The syntax of a source: SCSS, indented or plain CSS.
#include <cstdint>

namespace tovin {

// The syntax of a source; numbered as the protocol numbers them.
enum class InputSyntax : uint8_t { Scss = 0, Indented = 1, Css = 2 };

}  // namespace tovin
