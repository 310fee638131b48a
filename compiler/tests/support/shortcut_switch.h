#pragma once
// A scope in which the shortcuts are on or off, for tests that compare them or count on them.
#include "utils/shortcuts.h"

namespace tovin::testing_shortcuts {

// While it lives, the shortcuts are `on` (where the build can switch them; the normal build has
// them on always) and then as they were. Made and dropped between whole compiles only.
class ShortcutSwitch {
 public:
  explicit ShortcutSwitch(bool on) : before_(shortcuts_on()) { set(on); }
  ShortcutSwitch(const ShortcutSwitch&) = delete;
  ShortcutSwitch& operator=(const ShortcutSwitch&) = delete;
  ~ShortcutSwitch() { set(before_); }

 private:
  static void set(bool on) {
#if defined(TOVIN_REFERENCE_BUILD) || defined(TOVIN_SWITCHABLE_SHORTCUTS)
    set_shortcuts(on);
#else
    (void)on;
#endif
  }
  bool before_;
};

}  // namespace tovin::testing_shortcuts
