#pragma once
#include <tsl/ordered_map.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "selector/extend/extension.h"
#include "selector/selector_hash.h"

namespace tovin {

// The extensions of one target, by extender, in the order they were recorded: that order is the
// order of the alternatives in the output. Most targets have one or two extenders, and a map is
// made for every `@extend`: its entries sit in a vector, which allocates nothing until the first
// one comes (a deque allocates a chunk as soon as it is made). Nothing keeps a reference to an
// entry across an insertion.
using ExtensionsByExtender =
    tsl::ordered_map<ComplexSelector, Extension, ComplexSelectorHash, std::equal_to<ComplexSelector>,
                     std::allocator<std::pair<ComplexSelector, Extension>>, std::vector<std::pair<ComplexSelector, Extension>>>;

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
