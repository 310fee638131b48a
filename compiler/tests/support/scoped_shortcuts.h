#pragma once
// ScopedShortcuts: the shortcuts switched on or off for a test's scope, where they can be.
#include "utils/shortcuts.h"

namespace tovin::testing_shortcuts {

// Sets the switch for its lifetime and puts the old position back. In the normal build the
// shortcuts are always on: asking for them is a no-op there, and `applies()` tells a test that
// wants them off that it cannot have that.
class ScopedShortcuts {
 public:
  explicit ScopedShortcuts(bool on) : was_(shortcuts_on()) { set(on); }
  ScopedShortcuts(const ScopedShortcuts&) = delete;
  ScopedShortcuts& operator=(const ScopedShortcuts&) = delete;
  ~ScopedShortcuts() { set(was_); }

  // Whether the switch can be set to `on` in this build.
  static constexpr bool applies(bool on) { return on || kShortcutsSwitchable; }

 private:
  static void set([[maybe_unused]] bool on) {
#if defined(TOVIN_REFERENCE_BUILD) || defined(TOVIN_SWITCHABLE_SHORTCUTS)
    set_shortcuts(on);
#endif
  }

  bool was_;
};

}  // namespace tovin::testing_shortcuts
