#pragma once
// What a pseudo holds in its parentheses, with facts about it worked out once.
#include <cstdint>
#include <optional>
#include <string>

#include "selector/list.h"
#include "selector/pseudo.h"
#include "utils/rc.h"
#include "utils/small_block_pool.h"

namespace tovin {

// What a pseudo holds in its parentheses, with facts about its selector list worked out once
// when the record is made. Each fact needs only the cached facts of the pseudos one level down,
// so nothing here walks deeper than one level.
struct PseudoContent : PooledRcObject {
  PseudoContent(std::optional<std::string> argument, std::optional<SelectorList> selector);

  std::optional<std::string> argument;
  std::optional<SelectorList> selector;

  // Structural hash of the argument and the selector, under `cached_selector_hash_seed()`.
  uint64_t hash = 0;
  // Over the complex selectors of `selector`: the largest max member (from 0), the largest min
  // member (from 0) and the smallest min member (from above any real specificity).
  int64_t largest_max = 0;
  int64_t largest_min = 0;
  int64_t smallest_min = Specificity::kAboveAll;
  uint32_t depth = 0;
  Visibility visibility = Visibility::Visible;
  // Some complex selector of `selector` holds "&", directly or inside a pseudo.
  bool contains_parent = false;
};

// The seed of the hashes cached inside selectors: fixed for the process, and drawn from the
// process's random hash key so that it cannot be predicted.
uint64_t cached_selector_hash_seed();

}  // namespace tovin
