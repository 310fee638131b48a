/*
 * Every factory ends in the private constructor with a view and an optional span, and the span
 * alone decides whether the configuration is explicit. A plain map is first wrapped in a base
 * view, a step that empty() shares by going through from_map.
 */
#include "evaluate/module/configuration.h"

#include <utility>

#include "evaluate/module/map_views.h"

namespace tovin {

Rc<Configuration> Configuration::empty() { return from_map(Rc<ConfiguredValues>::make(), std::nullopt); }

Rc<Configuration> Configuration::from_values(MapViewPtr<ConfiguredValue> values) {
  return Rc<Configuration>(new Configuration(std::move(values), std::nullopt));
}

Rc<Configuration> Configuration::from_values_with_span(MapViewPtr<ConfiguredValue> values, SourceSpan span) {
  return Rc<Configuration>(new Configuration(std::move(values), span));
}

Rc<Configuration> Configuration::from_map(Rc<ConfiguredValues> values, std::optional<SourceSpan> span) {
  return Rc<Configuration>(new Configuration(BaseMapView<ConfiguredValue>::make(std::move(values)), span));
}

}  // namespace tovin
