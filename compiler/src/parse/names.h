#pragma once
// Name tests the parsers share: vendor prefixes, private members, colour names.
#include <optional>
#include <string_view>

#include "value/color_names.h"

namespace tovin {

// The name without a vendor prefix: "-webkit-calc" gives "calc", "-moz-" the empty text;
// "--x", "-x" and names without a leading "-" stay as they are. The result views the argument.
std::string_view strip_vendor_prefix(std::string_view name);

// Whether text equals `lower` (which is in lower case) with ASCII letters compared without
// regard to case.
bool equals_ignoring_ascii_case(std::string_view text, std::string_view lower);

// A member whose name starts with "-" or "_" is private to its module.
bool is_private_member_name(std::string_view name);

// The colour a name denotes, ASCII case ignored; none for any other name. Names whose length
// and first and last letters no colour name has are refused without a look-up.
std::optional<RgbaBytes> lookup_color_name_folded(std::string_view name);

}  // namespace tovin
