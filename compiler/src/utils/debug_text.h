#pragma once
#include <string>
#include <string_view>

namespace tovin {

// Appends the text in double quotes with backslash escapes, the form every debug text uses
// for strings.
void debug_quoted(std::string& out, std::string_view text);

}  // namespace tovin
