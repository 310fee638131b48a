/*
 * Turns a selector list into nested Sass lists: `a > b, c` becomes a comma list of two space
 * lists, the first holding the unquoted strings `a`, `>` and `b`. A component that fails to write
 * ends the conversion with its error.
 */
#include <utility>
#include <vector>

#include "selector/list.h"
#include "value/sass_value.h"

namespace tovin {

Result<SassValue> SelectorList::to_sass_list() const {
  std::vector<SassValue> complexes;
  complexes.reserve(components.size());
  for (const ComplexSelector& complex : components) {
    std::vector<SassValue> parts;
    parts.reserve(complex.components.size());
    for (const ComplexSelectorComponent& component : complex.components) {
      std::string text;
      TOVIN_TRY(component.write(text, span));
      parts.push_back(SassValue::unquoted(std::move(text)));
    }
    complexes.push_back(SassValue::list(std::move(parts), ListSeparator::Space, Brackets::None));
  }
  return SassValue::list(std::move(complexes), ListSeparator::Comma, Brackets::None);
}

}  // namespace tovin
