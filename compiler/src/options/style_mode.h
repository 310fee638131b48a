#pragma once
// StyleMode: the output style of CSS text, expanded or compressed.
#include <cstdint>

namespace tovin {

// How CSS text is written: one statement per line, or as short as possible.
enum class StyleMode : uint8_t { Expanded = 0, Compressed = 1 };

}  // namespace tovin
