/*
 * Translates between colour names and RGBA bytes in both directions, starting from one constant
 * table. A name first passes a cheap test on its length and its end letters, and only then reaches
 * a hash map that is built on first use. A triple is packed into an integer and looked up in an
 * open-addressed table of row numbers. The letter test and the triple table are computed from the
 * rows at compile time, so they follow a changed row without further edits, within the limits of
 * kLongestName and of byte-sized slots.
 */
#include "value/color_names.h"

#include <array>
#include <unordered_map>

namespace tovin {
namespace {

// The name views a string literal, so it stays valid for the whole run and can be returned to
// callers or serve as a map key.
struct NamedColor {
  std::string_view name;
  RgbaBytes rgba;
};

// Sorted by name. One name per triple ("gray" spellings, "aqua", "fuchsia"), plus
// "transparent", which has no triple of its own for output.
constexpr std::array<NamedColor, 140> kNamedColors = {{
    {"aliceblue", {240, 248, 255, 255}},
    {"antiquewhite", {250, 235, 215, 255}},
    {"aqua", {0, 255, 255, 255}},
    {"aquamarine", {127, 255, 212, 255}},
    {"azure", {240, 255, 255, 255}},
    {"beige", {245, 245, 220, 255}},
    {"bisque", {255, 228, 196, 255}},
    {"black", {0, 0, 0, 255}},
    {"blanchedalmond", {255, 235, 205, 255}},
    {"blue", {0, 0, 255, 255}},
    {"blueviolet", {138, 43, 226, 255}},
    {"brown", {165, 42, 42, 255}},
    {"burlywood", {222, 184, 135, 255}},
    {"cadetblue", {95, 158, 160, 255}},
    {"chartreuse", {127, 255, 0, 255}},
    {"chocolate", {210, 105, 30, 255}},
    {"coral", {255, 127, 80, 255}},
    {"cornflowerblue", {100, 149, 237, 255}},
    {"cornsilk", {255, 248, 220, 255}},
    {"crimson", {220, 20, 60, 255}},
    {"darkblue", {0, 0, 139, 255}},
    {"darkcyan", {0, 139, 139, 255}},
    {"darkgoldenrod", {184, 134, 11, 255}},
    {"darkgray", {169, 169, 169, 255}},
    {"darkgreen", {0, 100, 0, 255}},
    {"darkkhaki", {189, 183, 107, 255}},
    {"darkmagenta", {139, 0, 139, 255}},
    {"darkolivegreen", {85, 107, 47, 255}},
    {"darkorange", {255, 140, 0, 255}},
    {"darkorchid", {153, 50, 204, 255}},
    {"darkred", {139, 0, 0, 255}},
    {"darksalmon", {233, 150, 122, 255}},
    {"darkseagreen", {143, 188, 143, 255}},
    {"darkslateblue", {72, 61, 139, 255}},
    {"darkslategray", {47, 79, 79, 255}},
    {"darkturquoise", {0, 206, 209, 255}},
    {"darkviolet", {148, 0, 211, 255}},
    {"deeppink", {255, 20, 147, 255}},
    {"deepskyblue", {0, 191, 255, 255}},
    {"dimgray", {105, 105, 105, 255}},
    {"dodgerblue", {30, 144, 255, 255}},
    {"firebrick", {178, 34, 34, 255}},
    {"floralwhite", {255, 250, 240, 255}},
    {"forestgreen", {34, 139, 34, 255}},
    {"fuchsia", {255, 0, 255, 255}},
    {"gainsboro", {220, 220, 220, 255}},
    {"ghostwhite", {248, 248, 255, 255}},
    {"gold", {255, 215, 0, 255}},
    {"goldenrod", {218, 165, 32, 255}},
    {"gray", {128, 128, 128, 255}},
    {"green", {0, 128, 0, 255}},
    {"greenyellow", {173, 255, 47, 255}},
    {"honeydew", {240, 255, 240, 255}},
    {"hotpink", {255, 105, 180, 255}},
    {"indianred", {205, 92, 92, 255}},
    {"indigo", {75, 0, 130, 255}},
    {"ivory", {255, 255, 240, 255}},
    {"khaki", {240, 230, 140, 255}},
    {"lavender", {230, 230, 250, 255}},
    {"lavenderblush", {255, 240, 245, 255}},
    {"lawngreen", {124, 252, 0, 255}},
    {"lemonchiffon", {255, 250, 205, 255}},
    {"lightblue", {173, 216, 230, 255}},
    {"lightcoral", {240, 128, 128, 255}},
    {"lightcyan", {224, 255, 255, 255}},
    {"lightgoldenrodyellow", {250, 250, 210, 255}},
    {"lightgray", {211, 211, 211, 255}},
    {"lightgreen", {144, 238, 144, 255}},
    {"lightpink", {255, 182, 193, 255}},
    {"lightsalmon", {255, 160, 122, 255}},
    {"lightseagreen", {32, 178, 170, 255}},
    {"lightskyblue", {135, 206, 250, 255}},
    {"lightslategray", {119, 136, 153, 255}},
    {"lightsteelblue", {176, 196, 222, 255}},
    {"lightyellow", {255, 255, 224, 255}},
    {"lime", {0, 255, 0, 255}},
    {"limegreen", {50, 205, 50, 255}},
    {"linen", {250, 240, 230, 255}},
    {"maroon", {128, 0, 0, 255}},
    {"mediumaquamarine", {102, 205, 170, 255}},
    {"mediumblue", {0, 0, 205, 255}},
    {"mediumorchid", {186, 85, 211, 255}},
    {"mediumpurple", {147, 112, 219, 255}},
    {"mediumseagreen", {60, 179, 113, 255}},
    {"mediumslateblue", {123, 104, 238, 255}},
    {"mediumspringgreen", {0, 250, 154, 255}},
    {"mediumturquoise", {72, 209, 204, 255}},
    {"mediumvioletred", {199, 21, 133, 255}},
    {"midnightblue", {25, 25, 112, 255}},
    {"mintcream", {245, 255, 250, 255}},
    {"mistyrose", {255, 228, 225, 255}},
    {"moccasin", {255, 228, 181, 255}},
    {"navajowhite", {255, 222, 173, 255}},
    {"navy", {0, 0, 128, 255}},
    {"oldlace", {253, 245, 230, 255}},
    {"olive", {128, 128, 0, 255}},
    {"olivedrab", {107, 142, 35, 255}},
    {"orange", {255, 165, 0, 255}},
    {"orangered", {255, 69, 0, 255}},
    {"orchid", {218, 112, 214, 255}},
    {"palegoldenrod", {238, 232, 170, 255}},
    {"palegreen", {152, 251, 152, 255}},
    {"paleturquoise", {175, 238, 238, 255}},
    {"palevioletred", {219, 112, 147, 255}},
    {"papayawhip", {255, 239, 213, 255}},
    {"peachpuff", {255, 218, 185, 255}},
    {"peru", {205, 133, 63, 255}},
    {"pink", {255, 192, 203, 255}},
    {"plum", {221, 160, 221, 255}},
    {"powderblue", {176, 224, 230, 255}},
    {"purple", {128, 0, 128, 255}},
    {"rebeccapurple", {102, 51, 153, 255}},
    {"red", {255, 0, 0, 255}},
    {"rosybrown", {188, 143, 143, 255}},
    {"royalblue", {65, 105, 225, 255}},
    {"saddlebrown", {139, 69, 19, 255}},
    {"salmon", {250, 128, 114, 255}},
    {"sandybrown", {244, 164, 96, 255}},
    {"seagreen", {46, 139, 87, 255}},
    {"seashell", {255, 245, 238, 255}},
    {"sienna", {160, 82, 45, 255}},
    {"silver", {192, 192, 192, 255}},
    {"skyblue", {135, 206, 235, 255}},
    {"slateblue", {106, 90, 205, 255}},
    {"slategray", {112, 128, 144, 255}},
    {"snow", {255, 250, 250, 255}},
    {"springgreen", {0, 255, 127, 255}},
    {"steelblue", {70, 130, 180, 255}},
    {"tan", {210, 180, 140, 255}},
    {"teal", {0, 128, 128, 255}},
    {"thistle", {216, 191, 216, 255}},
    {"tomato", {255, 99, 71, 255}},
    {"turquoise", {64, 224, 208, 255}},
    {"violet", {238, 130, 238, 255}},
    {"wheat", {245, 222, 179, 255}},
    {"white", {255, 255, 255, 255}},
    {"whitesmoke", {245, 245, 245, 255}},
    {"yellow", {255, 255, 0, 255}},
    {"yellowgreen", {154, 205, 50, 255}},
    {"transparent", {0, 0, 0, 0}},
}};

// Red takes the highest byte: "orange" (255, 165, 0) packs to 0xFFA500. Different triples give
// different values, so one integer comparison covers all three channels.
constexpr uint32_t pack(uint8_t r, uint8_t g, uint8_t b) { return uint32_t{r} << 16 | uint32_t{g} << 8 | b; }

// Must be at least the length of the longest name in the table, or may_be_color_name() turns that
// name away. It also bounds the shift there, which has to stay below the 32 bits of a lengths
// entry.
constexpr size_t kLongestName = 20;  // "lightgoldenrodyellow"

// The index of an ASCII letter in either case, 26 or more for anything else.
constexpr unsigned letter_index(char c) { return (static_cast<unsigned char>(c) | 0x20u) - 'a'; }

// For each first and last letter, the lengths of the colour names with them, as bits.
struct NameShapes {
  // Indexed by first letter, then last: "red" sets bit 3 of lengths[17][3]. Names with the same
  // end letters share an entry and add their bits to it.
  uint32_t lengths[26][26] = {};
  constexpr NameShapes() {
    for (const NamedColor& c : kNamedColors) {
      lengths[letter_index(c.name.front())][letter_index(c.name.back())] |= uint32_t{1} << c.name.size();
    }
  }
};
constexpr NameShapes kNameShapes;

// The opaque triples, hashed into a table built at compile time: every opaque colour the
// output writes is looked up, and most have no name. Slots hold an index into kNamedColors
// plus one (zero is empty) and are probed in turn from the triple's own slot.
struct TripleSlots {
  // The table must never fill up, because an empty slot is what ends a probe both here and in
  // color_name_for(). At 139 of 512 slots, about 27% are used, which also keeps probes short.
  static constexpr unsigned kBits = 9;  // 512 slots for 139 triples
  static constexpr unsigned kMask = (1u << kBits) - 1;
  uint8_t slots[1u << kBits] = {};
  // Multiplicative hashing: the product wraps at 32 bits and its top kBits bits give a slot from 0
  // to 511. For example, "blue" packs to 255 and starts at slot 306.
  static constexpr unsigned home(uint32_t triple) { return (triple * 2654435761u) >> (32 - kBits); }
  constexpr TripleSlots() {
    for (size_t i = 0; i < kNamedColors.size(); ++i) {
      const RgbaBytes& c = kNamedColors[i].rgba;
      // "transparent" packs to 0 just as "black" does; leaving it out keeps one entry per triple,
      // and (0, 0, 0) is answered with "black".
      if (c.a != 255) continue;
      unsigned slot = home(pack(c.r, c.g, c.b));
      while (slots[slot] != 0) slot = (slot + 1) & kMask;
      // "black" is row 7 and is stored as 8. The largest value stored is 139, which fits the byte;
      // a table of more than 255 rows would need a wider slot type.
      slots[slot] = static_cast<uint8_t>(i + 1);
    }
  }
};
constexpr TripleSlots kTripleSlots;

}  // namespace

// A quick filter that can say yes wrongly but never rejects a name in the table: "rod" passes
// because it shares its end letters and length with "red". Letter case is ignored here, so "RED"
// passes too, although the exact comparison in lookup_named_color() does not find it.
bool may_be_color_name(std::string_view name) {
  const size_t n = name.size();
  if (n == 0 || n > kLongestName) return false;
  const unsigned first = letter_index(name.front());
  const unsigned last = letter_index(name.back());
  // The range checks come first because a digit, hyphen or other non-letter gives an index of 26
  // or more, which would read outside the array.
  return first < 26 && last < 26 && ((kNameShapes.lengths[first][last] >> n) & 1) != 0;
}

std::optional<RgbaBytes> lookup_named_color(std::string_view name) {
  if (!may_be_color_name(name)) return std::nullopt;
  // Made once, by the first call that gets past the filter; initialization of a local static is
  // thread-safe. The map is never freed, so it stays usable during static destruction.
  static const auto* by_name = [] {
    auto* map = new std::unordered_map<std::string_view, RgbaBytes>();
    for (const NamedColor& c : kNamedColors) map->emplace(c.name, c.rgba);
    return map;
  }();
  auto it = by_name->find(name);
  if (it == by_name->end()) return std::nullopt;
  return it->second;
}

// Returns an empty view when the triple has no name. Alpha is not asked for, so the answer
// describes only the opaque colour.
std::string_view color_name_for(uint8_t r, uint8_t g, uint8_t b) {
  const uint32_t triple = pack(r, g, b);
  // Follows the same path as the insertion: from the home slot onwards, wrapping from 511 to 0.
  // Changing the hash or the step in one place only would make stored names unreachable.
  for (unsigned slot = TripleSlots::home(triple);; slot = (slot + 1) & TripleSlots::kMask) {
    const unsigned entry = kTripleSlots.slots[slot];
    // Insertion fills the first free slot on the path, so a gap proves that the triple was not
    // stored.
    if (entry == 0) return {};
    const RgbaBytes& c = kNamedColors[entry - 1].rgba;
    // Different triples can share a slot path, so the entry's own channels decide; on a mismatch
    // the probe moves on.
    if (pack(c.r, c.g, c.b) == triple) return kNamedColors[entry - 1].name;
  }
}

}  // namespace tovin
