#include "parse/names.h"

namespace tovin {

std::string_view strip_vendor_prefix(std::string_view name) {
  if (name.size() < 2 || name[0] != '-' || name[1] == '-') return name;
  size_t dash = name.find('-', 2);
  if (dash == std::string_view::npos) return name;
  return name.substr(dash + 1);
}

bool is_private_member_name(std::string_view name) {
  return !name.empty() && (name[0] == '-' || name[0] == '_');
}

}  // namespace tovin
