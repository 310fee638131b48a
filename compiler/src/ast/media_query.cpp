#include "ast/media_query.h"

#include <cstdint>
#include <string_view>

#include "utils/seeded_hash.h"

namespace tovin {

namespace {

// Folds one word into a running hash; the multiply-xorshift keeps field order significant.
uint64_t mix(uint64_t h, uint64_t word) {
  h ^= word + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  h *= 0xBF58476D1CE4E5B9ull;
  return h ^ (h >> 31);
}

uint64_t mix_text(uint64_t h, std::string_view text) { return mix(h, seeded_hash_bytes(text.data(), text.size())); }

uint64_t mix_optional(uint64_t h, const std::optional<std::string>& text) {
  // The presence marker keeps an absent text apart from an empty one.
  if (!text) return mix(h, 0);
  return mix_text(mix(h, 1), *text);
}

uint64_t hash_into(uint64_t h, const MediaQuery& q) {
  h = mix_optional(h, q.modifier);
  h = mix_optional(h, q.media_type);
  h = mix(h, q.conditions.size());
  for (const std::string& c : q.conditions) h = mix_text(h, c);
  return mix(h, q.conjunction ? 1 : 0);
}

constexpr std::string_view kNotPrefix = "(not ";

}  // namespace

size_t MediaQuery::hash(uint64_t seed) const { return static_cast<size_t>(hash_into(seed, *this)); }

size_t hash_media_query_list(const std::vector<MediaQuery>& queries, uint64_t seed) {
  uint64_t h = mix(seed, queries.size());
  for (const MediaQuery& q : queries) h = hash_into(h, q);
  return static_cast<size_t>(h);
}

void MediaQuery::write(std::string& out) const {
  if (modifier) {
    out += *modifier;
    out += ' ';
  }
  if (media_type) {
    out += *media_type;
    if (!conditions.empty()) out += " and ";
  }
  if (conditions.size() == 1 && conditions[0].starts_with(kNotPrefix)) {
    // "(not (color))" is written "not (color)".
    std::string_view inner = std::string_view(conditions[0]).substr(kNotPrefix.size());
    if (!inner.empty()) inner.remove_suffix(1);
    out += "not ";
    out += inner;
    return;
  }
  std::string_view joiner = conjunction ? " and " : " or ";
  for (size_t i = 0; i < conditions.size(); ++i) {
    if (i > 0) out += joiner;
    out += conditions[i];
  }
}

}  // namespace tovin
