/*
 * Defines the plain global flag behind shortcuts_on(), compiled only into switchable builds.
 */
#include "utils/shortcuts.h"

namespace tovin {

#if defined(TOVIN_REFERENCE_BUILD) || defined(TOVIN_SWITCHABLE_SHORTCUTS)
namespace detail {
bool shortcuts_flag = !kReferenceBuild;
}
void set_shortcuts(bool on) { detail::shortcuts_flag = on; }
#endif

}  // namespace tovin
