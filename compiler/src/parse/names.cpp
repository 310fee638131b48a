/*
 * Answers small questions about a name from its bytes alone, folding ASCII case where a match
 * needs it.
 */
#include "parse/names.h"

#include "utils/chars.h"

namespace tovin {

std::string_view strip_vendor_prefix(std::string_view name) {
  if (name.size() < 2 || name[0] != '-' || name[1] == '-') return name;
  // The dash that ends the prefix: in "-webkit-calc" it is at 7, so the result starts at 8; "-x"
  // has none and stays whole.
  size_t dash = name.find('-', 2);
  if (dash == std::string_view::npos) return name;
  return name.substr(dash + 1);
}

bool equals_ignoring_ascii_case(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    // Only `text` is folded, so a capital in `lower` would never match.
    if (ascii_to_lower(static_cast<unsigned char>(text[i])) != static_cast<unsigned char>(lower[i])) return false;
  }
  return true;
}

bool is_private_member_name(std::string_view name) {
  return !name.empty() && (name[0] == '-' || name[0] == '_');
}

std::optional<RgbaBytes> lookup_color_name_folded(std::string_view name) {
  constexpr size_t kShortest = 3;  // "red"
  constexpr size_t kLongest = 20;  // "lightgoldenrodyellow"
  // The upper bound also keeps the writes below inside `lower`.
  if (name.size() < kShortest || name.size() > kLongest || !may_be_color_name(name)) return std::nullopt;
  char lower[kLongest];
  for (size_t i = 0; i < name.size(); ++i) {
    // Every colour name is letters alone, so "inline-block" needs no look-up.
    const char c = static_cast<char>(name[i] | 0x20);
    if (c < 'a' || c > 'z') return std::nullopt;
    lower[i] = c;
  }
  return lookup_named_color(std::string_view(lower, name.size()));
}

}  // namespace tovin
