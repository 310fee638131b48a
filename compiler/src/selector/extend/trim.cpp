// Trimming the output of an extension: a selector that another one already covers adds nothing,
// as long as the other one is at least as specific as the selector the extension came from.
// Every pair is compared, which is why long lists are left alone; short ones are trimmed in
// fixed buffers.
#include <algorithm>
#include <array>

#include "selector/extend/extension_store.h"

namespace tovin {

int64_t ExtensionStore::source_specificity_for(std::span<const SimpleSelector> simples) const {
  int64_t largest = 0;
  for (const SimpleSelector& simple : simples) {
    const SimpleRecord* found = simples_.find(simple);
    if (found && found->source_specificity) largest = std::max(largest, *found->source_specificity);
  }
  return largest;
}

std::vector<ComplexSelector> ExtensionStore::trim(std::vector<ComplexSelector> selectors,
                                                  IsOriginal is_original) const {
  const size_t count = selectors.size();
  if (count > kMaxTrimmedSize || count < 2) return selectors;
  std::array<int64_t, kMaxTrimmedSize> min_specificity;
  for (size_t i = 0; i < count; ++i) min_specificity[i] = selectors[i].specificity().min;

  // Indices into `selectors` of those kept, front of the result last: the walk goes from the
  // back of the input and puts what it keeps in front.
  std::array<uint8_t, kMaxTrimmedSize> kept;
  size_t kept_count = 0;
  size_t originals_kept = 0;
  for (size_t i = count; i-- > 0;) {
    const ComplexSelector& complex = selectors[i];
    if (is_original(complex)) {
      // An equal original seen later gives way: the one written first takes its place.
      size_t window = std::min(originals_kept, kept_count);
      budget_.charge(window);
      size_t j = 0;
      while (j < window && !selectors[kept[kept_count - 1 - j]].equals(complex)) ++j;
      if (j < window) {
        std::rotate(kept.begin() + (kept_count - 1 - j), kept.begin() + (kept_count - j), kept.begin() + kept_count);
      } else {
        kept[kept_count++] = static_cast<uint8_t>(i);
        ++originals_kept;
      }
      continue;
    }

    int64_t bound = 0;
    for (const ComplexSelectorComponent& component : complex.components) {
      if (component.is_compound()) bound = std::max(bound, source_specificity_for(component.compound().components()));
    }
    auto covers = [&](size_t k) {
      if (min_specificity[k] < bound) return false;
      budget_.charge(1 + selectors[k].components.size() + complex.components.size());
      return selectors[k].is_superselector(complex);
    };
    bool covered = std::any_of(kept.begin(), kept.begin() + kept_count, [&](uint8_t k) { return covers(k); });
    for (size_t k = 0; !covered && k < i; ++k) covered = covers(k);
    if (!covered) kept[kept_count++] = static_cast<uint8_t>(i);
  }

  bool unchanged = kept_count == count;
  for (size_t n = 0; unchanged && n < count; ++n) unchanged = kept[count - 1 - n] == n;
  if (unchanged) return selectors;
  std::vector<ComplexSelector> result;
  result.reserve(kept_count);
  for (size_t n = kept_count; n-- > 0;) result.push_back(std::move(selectors[kept[n]]));
  return result;
}

}  // namespace tovin
