#pragma once
// Changing, adjusting and scaling a colour's channels by keyword, once the amounts are read.
#include <cstdint>
#include <optional>
#include <string_view>

#include "value/color.h"

namespace tovin {

enum class ColorUpdateMode : uint8_t { Change, Adjust, Scale };

// The keyword channels given to an update, already checked and on the scales the update
// works in: red, green and blue on 0 to 255 (fractions of -1 to 1 under `Scale`), hue in
// degrees, everything else a fraction. Absent channels are left as they are.
struct ColorChannelUpdate {
  std::optional<double> red, green, blue, alpha;
  std::optional<double> hue, saturation, lightness;
  std::optional<double> whiteness, blackness;

  bool has_rgb() const { return red || green || blue; }
  bool has_hwb() const { return whiteness || blackness; }
  bool has_hsl() const { return saturation || lightness || hue; }
};

// `current` updated by `given` in `mode`; an absent `given` leaves it. `Adjust` keeps the sum
// within [0, max]; `Scale` moves it that fraction of the way to max (or to 0).
double update_channel(ColorUpdateMode mode, double current, std::optional<double> given, double max);
// The same with max 255, rounded by `fuzzy_round`.
double update_rgb_channel(ColorUpdateMode mode, double current, std::optional<double> given);

// The message for channels of two models given together, or empty when there is none.
std::string_view color_model_conflict(const ColorChannelUpdate& update);

// The colour with the update applied, in the model of its channels; with no channel at all,
// `color` itself. The update must be free of model conflicts.
ColorPtr update_color_channels(const ColorPtr& color, ColorUpdateMode mode, const ColorChannelUpdate& update);

}  // namespace tovin
