#pragma once
// Positions in UTF-8 text counted in characters (scalar values), not bytes.
#include <cstddef>
#include <string_view>

namespace tovin {

size_t string_character_count(std::string_view text);
// The byte offset where character `index` (0-based) starts; the text's size past the end.
size_t string_character_offset(std::string_view text, size_t index);

}  // namespace tovin
