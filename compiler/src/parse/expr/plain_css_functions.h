#pragma once
// The Sass function names that plain CSS refuses.
#include <string_view>

namespace tovin {

// The Sass function names that plain CSS refuses: every global built-in function except the
// ones CSS itself defines (rgb, rgba, hsl, hsla, grayscale, invert, alpha, opacity,
// saturate). Compared exactly, letter case included.
bool plain_css_disallowed_function(std::string_view name);

}  // namespace tovin
