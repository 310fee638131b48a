#pragma once
#include <cstdint>
#include <string_view>

namespace tovin {

// A colour keyword's channels; alpha is 255 for every colour except transparent (0).
struct NamedColor {
  std::string_view name;
  uint8_t red, green, blue, alpha;
};

// The entry for exactly this (lower-case) name, or null. The grey spellings and the aliases
// cyan and magenta are not keywords here.
const NamedColor* lookup_named_color(std::string_view name);

}  // namespace tovin
