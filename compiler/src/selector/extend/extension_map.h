#pragma once
// The maps from targets to their extensions, and the hash of selector ids.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "selector/extend/extension.h"
#include "selector/extend/extensions_by_extender.h"
#include "selector/selector_hash.h"

namespace tovin {

// Target simple selector -> its extensions. The shape of the store's own extensions and of the
// maps that extending a list with only some extensions passes around.
using ExtensionMap = std::unordered_map<SimpleSelector, ExtensionsByExtender, SimpleSelectorHash>;

// Hashes the unique id of a complex selector under a map's seed.
struct UniqueIdHash {
  uint64_t seed = 0;
  size_t operator()(uint32_t id) const noexcept {
    SelectorHasher hasher(seed);
    hasher.add(id);
    return static_cast<size_t>(hasher.finish());
  }
};

}  // namespace tovin
