#pragma once
// The named colours: names to channels and opaque channels to their names.
#include <cstdint>
#include <optional>
#include <string_view>

namespace tovin {

struct RgbaBytes {
  uint8_t r, g, b, a;
};

// The named colours a stylesheet may write, by exact lower-case name: the CSS colour
// keywords without the "grey" spellings and the cyan/magenta aliases, plus "transparent"
// (all zero). Every other entry has alpha 255.
std::optional<RgbaBytes> lookup_named_color(std::string_view name);

// False when no colour name has the name's length and its first and last letters, ASCII case
// ignored: most other words are refused by this alone, without a look-up.
bool may_be_color_name(std::string_view name);

// The one name written for an opaque triple, or empty when it has none.
std::string_view color_name_for(uint8_t r, uint8_t g, uint8_t b);

}  // namespace tovin
