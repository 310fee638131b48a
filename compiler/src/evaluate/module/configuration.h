#pragma once
// Configuration: the variables a `with` clause sets in a module being loaded.
#include <optional>

#include "evaluate/configured_value.h"
#include "evaluate/scope_map.h"
#include "evaluate/module/map_view.h"
#include "source/source_span.h"
#include "utils/rc.h"

namespace tovin {

using ConfiguredValues = ScopeMap<ConfiguredValue>;

// The variables a `with` clause sets in the module being loaded. Explicit (written with
// `with`, it has a span) or implicit (empty, passed on by @forward, or made by @import).
// Views that @forward wraps around `values` share its entries: a value the forwarded module
// takes is gone from the outer configuration too.
class Configuration final : public RcObject {
 public:
  static Rc<Configuration> empty();
  static Rc<Configuration> from_values(MapViewPtr<ConfiguredValue> values);
  static Rc<Configuration> from_values_with_span(MapViewPtr<ConfiguredValue> values, SourceSpan span);
  static Rc<Configuration> from_map(Rc<ConfiguredValues> values, std::optional<SourceSpan> span);

  const MapViewPtr<ConfiguredValue>& values() const { return values_; }
  const std::optional<SourceSpan>& span() const { return span_; }
  bool is_explicit() const { return span_.has_value(); }

 private:
  Configuration(MapViewPtr<ConfiguredValue> values, std::optional<SourceSpan> span)
      : values_(std::move(values)), span_(span) {}

  MapViewPtr<ConfiguredValue> values_;
  std::optional<SourceSpan> span_;
};

using ConfigurationPtr = Rc<Configuration>;

}  // namespace tovin
