#include "ast/media_query.h"

#include <cstdint>
#include <string_view>

#include "utils/seeded_hash.h"
#include "utils/shortcuts.h"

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

// The conditions hashed at each end of a long list.
constexpr size_t kHashedAtEachEnd = 4;

uint64_t hash_into(uint64_t h, const MediaQuery& q) {
  h = mix_optional(h, q.modifier);
  h = mix_optional(h, q.media_type);
  const size_t count = q.conditions.size();
  h = mix(h, count);
  for (size_t i = 0; i < count; ++i) {
    // Past the first few, only the last few: nested rules make queries as long as they are deep.
    if (i == kHashedAtEachEnd && count > 2 * kHashedAtEachEnd) i = count - kHashedAtEachEnd;
    h = mix_text(h, q.conditions[i]);
  }
  return mix(h, q.conjunction ? 1 : 0);
}

constexpr std::string_view kNotPrefix = "(not ";

}  // namespace

// Shortcut beside comparing the conditions text by text: while shortcuts_on(), conditions of one
// identity (one array, which the copies of a merged query in the tree, the media context and
// MediaQuerySources share) are equal without a look at their texts. Otherwise, and with the
// switch off, every text is compared. Compared by compiler/tests/ast/media_query_test.cpp and
// compiler/tests/differential/.
bool MediaQuery::equals(const MediaQuery& other) const {
  if (modifier != other.modifier || media_type != other.media_type || conjunction != other.conjunction) return false;
  if (shortcuts_on() && conditions.identity() == other.conditions.identity()) return true;
  return conditions == other.conditions;
}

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
