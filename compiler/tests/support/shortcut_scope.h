#pragma once
// Sets the shortcut switch for a test's body, in the builds that have one, and restores it.
#include "utils/shortcuts.h"

namespace tovin {

// In the normal build the shortcuts are always on and this does nothing: a test that needs
// them off checks kShortcutsSwitchable first.
class ShortcutScope {
 public:
#if defined(TOVIN_REFERENCE_BUILD) || defined(TOVIN_SWITCHABLE_SHORTCUTS)
  explicit ShortcutScope(bool on) : was_on_(shortcuts_on()) { set_shortcuts(on); }
  ~ShortcutScope() { set_shortcuts(was_on_); }
#else
  explicit ShortcutScope(bool) {}
#endif
  ShortcutScope(const ShortcutScope&) = delete;
  ShortcutScope& operator=(const ShortcutScope&) = delete;

 private:
#if defined(TOVIN_REFERENCE_BUILD) || defined(TOVIN_SWITCHABLE_SHORTCUTS)
  bool was_on_;
#endif
};

}  // namespace tovin
