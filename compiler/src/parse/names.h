#pragma once
#include <string_view>

namespace tovin {

// The name without a vendor prefix: "-webkit-calc" gives "calc", "-moz-" the empty text;
// "--x", "-x" and names without a leading "-" stay as they are. The result views the argument.
std::string_view strip_vendor_prefix(std::string_view name);

// A member whose name starts with "-" or "_" is private to its module.
bool is_private_member_name(std::string_view name);

}  // namespace tovin
