// The hashes behind the shortcut of SassMap's index (sass_map.cpp), which alone reads them and
// only while the switch is on: for every pair of keys with `filed.equals(probed)`, the filing
// hash of the one is among the probe hashes of the other. Numbers take their part from
// map_key_number_hash.cpp, which shows why it agrees; the rest follows value_equality.cpp:
// - strings by their text (quotes play no part), colours by their channels as they compare,
//   functions by kind and name, calculations by name and arguments in order;
// - lists by separator, brackets, size and elements in order, except that a comma list is
//   hashed without its brackets and an argument list as an unbracketed comma list, since an
//   argument list equals a comma list with either brackets and whatever its own separator;
// - maps by size and the sum of their entries' hashes, so that order plays no part. The sum
//   agrees when equality pairs the entries one to one. It need not: each entry of the left map
//   only needs some equal entry on the right, and two unequal keys may both equal one key of
//   the other map (96px and 1.000000000003in both equal 1in), leaving an entry on the right
//   unpaired. Such keys have the same shape (the hash with numbers that convert reduced to
//   their kind of unit and nested maps to their size, equal for equal values), and when they
//   are numbers they lie close together (number_keys_may_meet). A map none of whose keys may
//   meet so pairs one to one with any map it equals; one whose keys may is filed under its
//   size alone, which every map of that size probes too.
// Containers nested deeper than kKeyHashDepth add only their kind and size, which equal values
// share; the walk recurses no deeper, so its stack stays small at any depth of value.
// Compared with the general lookup by compiler/tests/value/map_key_hash_test.cpp and
// compiler/tests/value/map_lookup_test.cpp.
#include "value/map_key_hash.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "utils/seeded_hash.h"
#include "value/arg_list.h"
#include "value/calculation.h"
#include "value/function.h"
#include "value/map_key_number_hash.h"
#include "value/sass_map.h"
#include "value/sass_value.h"

namespace tovin {
namespace {

using Kind = SassValue::Kind;

// Deep enough for keys people write; the stack a walk takes grows with it (a few hundred bytes a
// level).
constexpr size_t kKeyHashDepth = 24;

// Tags that keep the kinds apart; argument lists hash as lists, since one may equal a comma list.
constexpr uint64_t kKeyHashTagBase = 0x5a17;
uint64_t key_hash_tag(Kind kind) {
  return kKeyHashTagBase + static_cast<uint64_t>(kind == Kind::ArgList ? Kind::List : kind);
}
// The same for the kinds of a calculation's arguments.
constexpr uint64_t kCalcArgTagBase = 0xca1c;
// Marks a map filed under its size alone.
constexpr uint64_t kKeysMayMeet = 0x5a5e;
// Keys of one shape past this many are taken to meet rather than compared in pairs.
constexpr size_t kKeysComparedInPairs = 8;

// A set of partial hashes: one when filing, the choices of all neighbouring buckets when
// probing. A set that would outgrow MapKeyHashes::kMax overflows.
struct KeyHashSet {
  // The first `n` are set.
  std::array<uint64_t, MapKeyHashes::kMax> h;
  size_t n = 0;
  bool overflow = false;

  static KeyHashSet of(uint64_t v) {
    KeyHashSet s;
    s.h[0] = v;
    s.n = 1;
    return s;
  }

  // Every element of this set followed by every element of `part`, in order (sum: unordered).
  void then(const KeyHashSet& part, bool sum = false) {
    if (overflow || part.overflow || n * part.n > MapKeyHashes::kMax) {
      overflow = true;
      return;
    }
    std::array<uint64_t, MapKeyHashes::kMax> out;
    size_t k = 0;
    for (size_t i = 0; i < n; ++i) {
      for (size_t j = 0; j < part.n; ++j) out[k++] = sum ? h[i] + part.h[j] : key_hash_mix(h[i], part.h[j]);
    }
    std::copy_n(out.begin(), k, h.begin());
    n = k;
  }

  // One more choice.
  void add(uint64_t v) {
    if (overflow || n == MapKeyHashes::kMax) {
      overflow = true;
      return;
    }
    h[n++] = v;
  }
};

enum class KeyHashMode { Filing, Probing, Shape };

class KeyHasher {
 public:
  explicit KeyHasher(KeyHashMode mode) : mode_(mode) {}

  // `v` nested `depth` containers deep in the key.
  KeyHashSet value(const SassValue& v, size_t depth) const {
    const uint64_t tag = key_hash_tag(v.kind());
    switch (v.kind()) {
      case Kind::True:
      case Kind::False:
      case Kind::Null:
        return KeyHashSet::of(tag);
      case Kind::Dimension:
        return number(v.as_number());
      case Kind::String:
        return KeyHashSet::of(map_key_text_hash(v.string_text()));
      case Kind::Color: {
        // Channels at or past their top compare equal (Color::equals).
        const Color& c = v.as_color();
        uint64_t h = tag;
        h = key_hash_mix(h, key_hash_exact_bits(std::min(c.stored_alpha, 1.0)));
        for (double channel : {c.rgba.red, c.rgba.green, c.rgba.blue}) {
          h = key_hash_mix(h, key_hash_exact_bits(std::min(channel, 255.0)));
        }
        return KeyHashSet::of(h);
      }
      case Kind::List: {
        const ListSeparator separator = v.list_separator();
        const uint64_t brackets = separator == ListSeparator::Comma ? 0 : static_cast<uint64_t>(v.list_brackets());
        return elements(key_hash_mix(tag, (static_cast<uint64_t>(separator) << 1) | brackets), v.list_elems(), depth);
      }
      case Kind::ArgList:
        return elements(key_hash_mix(tag, static_cast<uint64_t>(ListSeparator::Comma) << 1), v.as_arg_list().elems,
                        depth);
      case Kind::Map:
        return map(tag, v.as_map(), depth);
      case Kind::FunctionRef: {
        const SassFunction& f = v.as_function();
        return KeyHashSet::of(key_hash_mix(key_hash_mix(tag, static_cast<uint64_t>(f.kind())), f.name.key()));
      }
      case Kind::Calculation:
        return calculation(tag, v.as_calculation(), depth);
    }
    return KeyHashSet::of(tag);
  }

 private:
  KeyHashSet number(const SassNumber& n) const {
    switch (mode_) {
      case KeyHashMode::Filing:
        return KeyHashSet::of(number_key_filing_hash(n));
      case KeyHashMode::Shape:
        return KeyHashSet::of(number_key_shape_hash(n));
      case KeyHashMode::Probing:
        break;
    }
    const NumberKeyHashes probes = number_key_probe_hashes(n);
    KeyHashSet set;
    set.overflow = probes.wide;
    for (size_t i = 0; i < probes.count; ++i) set.add(probes.hashes[i]);
    return set;
  }

  KeyHashSet elements(uint64_t head, const std::vector<SassValue>& elems, size_t depth) const {
    KeyHashSet set = KeyHashSet::of(key_hash_mix(head, elems.size()));
    if (depth >= kKeyHashDepth) return set;
    for (const SassValue& e : elems) {
      set.then(value(e, depth + 1));
      if (set.overflow) break;
    }
    return set;
  }

  KeyHashSet map(uint64_t tag, const SassMap& m, size_t depth) const {
    const uint64_t head = key_hash_mix(tag, m.size());
    if (depth >= kKeyHashDepth || mode_ == KeyHashMode::Shape) return KeyHashSet::of(head);
    const uint64_t by_size = key_hash_mix(head, kKeysMayMeet);
    if (mode_ == KeyHashMode::Filing && m.size() >= 2 && two_keys_may_meet(m, depth)) return KeyHashSet::of(by_size);
    KeyHashSet sum = KeyHashSet::of(0);
    for (const MapEntry& e : m.entries()) {
      KeyHashSet entry = value(e.key, depth + 1);
      entry.then(value(e.value, depth + 1));
      sum.then(entry, true);
      if (sum.overflow) break;
    }
    KeyHashSet set = KeyHashSet::of(head);
    set.then(sum);
    if (mode_ == KeyHashMode::Probing && m.size() >= 2) set.add(by_size);
    return set;
  }

  // Whether two keys of `m` may both equal one key of another map.
  bool two_keys_may_meet(const SassMap& m, size_t depth) const {
    const auto& entries = m.entries();
    std::vector<std::pair<uint64_t, size_t>> shapes;
    shapes.reserve(entries.size());
    const KeyHasher shape(KeyHashMode::Shape);
    for (size_t i = 0; i < entries.size(); ++i) shapes.emplace_back(shape.value(entries[i].key, depth + 1).h[0], i);
    std::sort(shapes.begin(), shapes.end());
    for (size_t from = 0, to = 0; from < shapes.size(); from = to) {
      while (to < shapes.size() && shapes[to].first == shapes[from].first) ++to;
      if (to - from == 1) continue;
      if (to - from > kKeysComparedInPairs) return true;
      for (size_t i = from; i < to; ++i) {
        const SassValue& x = entries[shapes[i].second].key;
        for (size_t j = i + 1; j < to; ++j) {
          const SassValue& y = entries[shapes[j].second].key;
          if (!x.is_number() || !y.is_number() || number_keys_may_meet(x.as_number(), y.as_number())) return true;
        }
      }
    }
    return false;
  }

  KeyHashSet calculation(uint64_t tag, const SassCalculation& c, size_t depth) const {
    KeyHashSet set = KeyHashSet::of(key_hash_mix(key_hash_mix(tag, static_cast<uint64_t>(c.name)), c.args.size()));
    if (depth >= kKeyHashDepth) return set;
    for (const CalculationArg& a : c.args) {
      set.then(calc_arg(a, depth + 1));
      if (set.overflow) break;
    }
    return set;
  }

  KeyHashSet calc_arg(const CalculationArg& a, size_t depth) const {
    const uint64_t tag = kCalcArgTagBase + static_cast<uint64_t>(a.kind());
    switch (a.kind()) {
      case CalculationArg::Kind::Number: {
        KeyHashSet set = KeyHashSet::of(tag);
        set.then(number(a.as_number()));
        return set;
      }
      case CalculationArg::Kind::Calculation:
        return calculation(tag, a.as_calculation(), depth);
      case CalculationArg::Kind::String:
      case CalculationArg::Kind::Interpolation:
        return KeyHashSet::of(key_hash_mix(tag, map_key_text_hash(a.text())));
      case CalculationArg::Kind::Operation: {
        const CalculationOperation& o = a.as_operation();
        KeyHashSet set = KeyHashSet::of(key_hash_mix(tag, static_cast<uint64_t>(o.op)));
        if (depth >= kKeyHashDepth) return set;
        set.then(calc_arg(o.lhs, depth + 1));
        set.then(calc_arg(o.rhs, depth + 1));
        return set;
      }
    }
    return KeyHashSet::of(tag);
  }

  KeyHashMode mode_;
};

MapKeyHashes map_key_hashes(const SassValue& key, bool probing) {
  MapKeyHashes out;
  // Texts are the common keys, and already hashed under the process's key.
  if (key.is_string()) {
    out.hashes[0] = map_key_text_hash(key.string_text());
    out.count = 1;
    return out;
  }
  if (key.is_number() && std::isnan(key.as_number().value())) return out;
  const KeyHashSet set = KeyHasher(probing ? KeyHashMode::Probing : KeyHashMode::Filing).value(key, 0);
  if (set.overflow) {
    out.scan = true;
    return out;
  }
  // A per-process key, so that which keys share a slot cannot be planned from outside.
  static const uint64_t seed = fresh_hash_seed();
  for (size_t i = 0; i < set.n; ++i) out.hashes[i] = key_hash_mix(seed, set.h[i]);
  out.count = set.n;
  return out;
}

}  // namespace

uint64_t map_key_text_hash(const std::string& text) { return seeded_hash_bytes(text.data(), text.size()); }

MapKeyHashes map_key_filing_hash(const SassValue& key) { return map_key_hashes(key, false); }

MapKeyHashes map_key_probe_hashes(const SassValue& key) { return map_key_hashes(key, true); }

}  // namespace tovin
