/*
 * Lays out the parts of an interpolation in the arena and answers questions about its plain text.
 * Zero or one part needs no list, while more go behind a count word that size() and begin() read
 * back. The text queries return views and copy nothing.
 */
#include "ast/interpolation.h"

#include "utils/chars.h"

namespace tovin {

InterpolationParts InterpolationParts::copy(Arena& arena, const InterpolationPart* parts, size_t n) {
  if (n == 1) return InterpolationParts(parts[0]);
  if (n == 0) return InterpolationParts();
  // The parts start right after the 8-byte count, so three parts on x86-64 take 8 + 3 * 8 = 32
  // bytes.
  auto* header = static_cast<uint64_t*>(arena.allocate(sizeof(uint64_t) + sizeof(InterpolationPart) * n, alignof(uint64_t)));
  *header = n;
  auto* out = reinterpret_cast<InterpolationPart*>(header + 1);
  for (size_t i = 0; i < n; ++i) ::new (out + i) InterpolationPart(parts[i]);
  return InterpolationParts(InterpolationPart(InterpolationPart::kList, header));
}

Interpolation Interpolation::new_plain(Arena& arena, std::string_view text) {
  return Interpolation{InterpolationParts::single(InterpolationPart::text(arena, arena.copy_text(text)))};
}

std::optional<std::string_view> Interpolation::as_plain() const {
  if (contents.empty()) return std::string_view();
  // A single expression also gives none, since as_string() has no text for it.
  if (contents.size() == 1) return contents.front().as_string();
  return std::nullopt;
}

std::string_view Interpolation::initial_plain_text() const {
  if (contents.empty()) return {};
  return contents.front().as_string().value_or(std::string_view());
}

std::string_view Interpolation::trailing_plain_text() const {
  if (contents.empty()) return {};
  return contents.back().as_string().value_or(std::string_view());
}

bool is_hex_color_text(const Interpolation& interpolation) {
  // An empty interpolation gives empty text, which the length test rejects.
  std::optional<std::string_view> text = interpolation.as_plain();
  if (!text) return false;
  size_t n = text->size();
  if (n != 3 && n != 4 && n != 6 && n != 8) return false;
  for (char c : *text) {
    if (!is_hex_digit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

}  // namespace tovin
