#pragma once
// Texts the colour functions return instead of a colour.
#include <string>
#include <string_view>

namespace tovin {

struct Color;
struct SassNumber;

// "#" and alpha, red, green, blue as two upper-case hex digits each (#FFFF0000 for red).
std::string ie_hex_text(const Color& color);

// One or more ASCII letters, optional spaces, tabs or line feeds, then "=" (opacity=50).
bool is_ie_filter_argument(std::string_view text);

// The plain CSS filter call `name(number)` (grayscale(50%)), the value in expanded form.
std::string css_filter_call_text(std::string_view name, const SassNumber& number);

}  // namespace tovin
