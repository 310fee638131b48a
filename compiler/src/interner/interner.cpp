#include "interner/interner.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "utils/debug_text.h"

namespace tovin {

namespace interned_text {
namespace {
constexpr std::string_view kNoTexts[1] = {};
}  // namespace
// Before anything is interned only the empty key exists.
constinit const std::string_view* table = kNoTexts;
}  // namespace interned_text

namespace {

// A text's bytes as it is interned; Fold reads every "_" as "-" (an Identifier's spelling).
enum class Spelling { Exact, Fold };

constexpr uint64_t kOnes = 0x0101010101010101ull;
constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;

// Eight bytes of text (fewer at its end, the rest zero).
uint64_t load_word(const char* p, size_t n) {
  uint64_t word = 0;
  if (n >= 8) {
    std::memcpy(&word, p, 8);
    return word;
  }
  for (size_t i = 0; i < n; ++i) word |= uint64_t{static_cast<unsigned char>(p[i])} << (8 * i);
  return word;
}

// The word with each "_" byte turned into "-": a byte is "_" exactly where word ^ "_..."
// is zero, found without carries between bytes.
uint64_t fold_word(uint64_t word) {
  const uint64_t diff = word ^ (kOnes * '_');
  const uint64_t zero_high = ~(((diff & kLow7) + kLow7) | diff) & (kOnes * 0x80);
  return word ^ ((zero_high >> 7) * ('_' ^ '-'));
}

template <Spelling kSpelling>
uint32_t hash_text(std::string_view text) {
  uint64_t h = 0x9E3779B97F4A7C15ull ^ text.size();
  for (size_t at = 0; at < text.size(); at += 8) {
    uint64_t word = load_word(text.data() + at, text.size() - at);
    if constexpr (kSpelling == Spelling::Fold) word = fold_word(word);
    h = (h ^ word) * 0xBF58476D1CE4E5B9ull;
    h ^= h >> 31;
  }
  return static_cast<uint32_t>(h ^ (h >> 32));
}

template <Spelling kSpelling>
bool same_text(std::string_view stored, std::string_view text) {
  if (stored.size() != text.size()) return false;
  if constexpr (kSpelling == Spelling::Exact) {
    return std::memcmp(stored.data(), text.data(), text.size()) == 0;
  } else {
    for (size_t i = 0; i < text.size(); ++i) {
      if (stored[i] != (text[i] == '_' ? '-' : text[i])) return false;
    }
    return true;
  }
}

// The bytes of the interned texts, one after another in blocks that never move, so that a
// short name costs its length and not a string object of its own. Texts are taken and given
// back newest first (the interner lets go of its newest keys), so the newest text always ends
// the last block.
class TextStore {
 public:
  // A lasting copy of the text; with `fold`, each "_" copied as "-".
  std::string_view add(std::string_view text, bool fold) {
    if (text.empty()) return std::string_view("", 0);  // never a null pointer, for memcmp
    if (blocks_.empty() || blocks_.back().capacity - blocks_.back().used < text.size()) {
      const size_t capacity = std::max(kBlockBytes, text.size());
      blocks_.push_back(Block{std::unique_ptr<char[]>(new char[capacity]), 0, capacity});  // not zeroed
    }
    Block& block = blocks_.back();
    char* at = block.bytes.get() + block.used;
    std::memcpy(at, text.data(), text.size());
    if (fold) std::replace(at, at + text.size(), '_', '-');
    block.used += text.size();
    return std::string_view(at, text.size());
  }
  // Gives back the newest text, which add() returned.
  void drop_newest(std::string_view text) {
    if (text.empty()) return;
    Block& block = blocks_.back();
    assert(block.used >= text.size() && block.bytes.get() + block.used - text.size() == text.data());
    block.used -= text.size();
    if (block.used == 0) blocks_.pop_back();
  }
  void shrink_to_fit() { blocks_.shrink_to_fit(); }

 private:
  static constexpr size_t kBlockBytes = 4096;
  struct Block {
    std::unique_ptr<char[]> bytes;
    size_t used;
    size_t capacity;
  };
  std::vector<Block> blocks_;
};

// Texts live in a TextStore so that their addresses never move; an open-addressed table of
// keys (linear probing, at most half full) finds them by hash. Created on first use and
// never destroyed; the newest texts are let go when the request that brought them ends.
struct Interner {
  struct Slot {
    uint32_t key = 0;  // 0: empty
    uint32_t hash = 0;
  };
  static constexpr size_t kFirstSlots = 1024;

  TextStore store;
  std::vector<std::string_view> texts{std::string_view()};  // key 0 is "no text"
  std::vector<Slot> slots = std::vector<Slot>(kFirstSlots);
  // 64 less the log2 of the slot count.
  int slot_shift = 64 - std::countr_zero(kFirstSlots);

  // Where a hash's probe starts: the high bits of its product with an odd constant. Names that
  // differ only in a trailing number differ mostly in the hash's high bits, which a mask of the
  // low bits would drop, so their probes ran long.
  size_t home(uint32_t hash) const { return static_cast<size_t>((hash * 0x9E3779B97F4A7C15ull) >> slot_shift); }
  // Keys below this were placed when the slots were last laid out afresh, in slot order; those
  // above it in key order, each in the first free slot of its probe, so that emptying the slot
  // of the newest key undoes its insertion exactly.
  uint32_t laid_out_below = 1;

  // The key of the text, or 0; slot is where it would go.
  template <Spelling kSpelling>
  uint32_t find(std::string_view text, uint32_t hash, size_t& slot) const {
    const size_t mask = slots.size() - 1;
    for (slot = home(hash);; slot = (slot + 1) & mask) {
      const Slot& at = slots[slot];
      if (at.key == 0) return 0;
      if (at.hash == hash && same_text<kSpelling>(texts[at.key], text)) return at.key;
    }
  }

  // Adds the stored text, which find() did not find, at `slot`.
  uint32_t add(std::string_view stored, uint32_t hash, size_t slot) {
    auto key = static_cast<uint32_t>(texts.size());
    texts.push_back(stored);
    interned_text::table = texts.data();
    slots[slot] = Slot{key, hash};
    if (2 * texts.size() > slots.size()) lay_out(slots.size() * 2);
    return key;
  }

  // Places every key afresh in `size` slots.
  void lay_out(size_t size) {
    std::vector<Slot> old = std::move(slots);
    slots.assign(size, Slot{});
    slot_shift = 64 - std::countr_zero(size);
    const size_t mask = slots.size() - 1;
    for (const Slot& entry : old) {
      if (entry.key == 0) continue;
      size_t slot = home(entry.hash);
      while (slots[slot].key != 0) slot = (slot + 1) & mask;
      slots[slot] = entry;
    }
    laid_out_below = static_cast<uint32_t>(texts.size());
  }

  void release_from(uint32_t first) {
    if (first == 0 || first >= texts.size()) return;
    if (first < laid_out_below) {
      // Some keys to go were placed by a lay-out: drop them all and lay the rest out again, in
      // as few slots as they need, so that a large request leaves no large table behind.
      for (Slot& entry : slots) {
        if (entry.key >= first) entry = Slot{};
      }
      truncate(first);
      size_t size = kFirstSlots;
      while (2 * texts.size() > size) size *= 2;
      lay_out(size);
    } else {
      const size_t mask = slots.size() - 1;
      for (auto key = static_cast<uint32_t>(texts.size() - 1); key >= first; --key) {
        size_t slot = home(hash_text<Spelling::Exact>(texts[key]));
        while (slots[slot].key != key) slot = (slot + 1) & mask;
        slots[slot] = Slot{};
      }
      truncate(first);
    }
  }

  // Drops the texts of key `first` and above.
  void truncate(uint32_t first) {
    while (texts.size() > first) {
      store.drop_newest(texts.back());
      texts.pop_back();
    }
    // A request of many names leaves no room behind that the next ones would not use.
    if (texts.capacity() > 4 * texts.size() + 4096) {
      texts.shrink_to_fit();
      store.shrink_to_fit();
    }
    interned_text::table = texts.data();
  }

  // The key of the text in the given spelling, interned if new.
  template <Spelling kSpelling>
  uint32_t intern(std::string_view text) {
    const uint32_t hash = hash_text<kSpelling>(text);
    size_t slot = 0;
    if (uint32_t key = find<kSpelling>(text, hash, slot)) return key;
    return add(store.add(text, kSpelling == Spelling::Fold), hash, slot);
  }
};

Interner& interner() {
  static Interner* instance = new Interner();  // lives for the whole process
  return *instance;
}

}  // namespace

InternedString InternedString::intern(std::string text) {
  return InternedString(interner().intern<Spelling::Exact>(text));
}

InternedString InternedString::intern_view(std::string_view text) {
  return InternedString(interner().intern<Spelling::Exact>(text));
}

InternedString InternedString::find(std::string_view text) {
  size_t slot = 0;
  return InternedString(interner().find<Spelling::Exact>(text, hash_text<Spelling::Exact>(text), slot));
}

uint32_t InternedString::next_key() { return static_cast<uint32_t>(interner().texts.size()); }

void InternedString::release_from(uint32_t first) { interner().release_from(first); }

void InternedString::write_debug(std::string& out) const {
  out += "InternedString(";
  out += std::to_string(key_);
  out += ')';
}

Identifier Identifier::from_text(std::string_view text) {
  return Identifier(InternedString(interner().intern<Spelling::Fold>(text)));
}

Identifier Identifier::from_string(std::string text) {
  return Identifier(InternedString(interner().intern<Spelling::Fold>(text)));
}

void Identifier::write_debug(std::string& out) const {
  out += "Identifier(";
  debug_quoted(out, as_str());
  out += ')';
}

}  // namespace tovin
