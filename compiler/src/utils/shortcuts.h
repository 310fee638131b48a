#pragma once
// Whether the shortcuts beside the general algorithms run: always in the normal build; in the
// reference and fuzz builds as a switch that is flipped between compiles.
//
// A shortcut is a fast path beside a general algorithm: it builds exactly what the general path
// builds, or gives up with nothing consumed. Each one tests shortcuts_on() before it applies.
//
// - The normal build reads a constant true: no product path pays for the test.
// - The reference build (CMake option TOVIN_REFERENCE=ON, or the Reference configuration of
//   tools/check) starts with every shortcut off, so that the general steps alone run the whole
//   test suite against the same expected outputs. Its differential test turns them on again to
//   compile the same input both ways in one process (compiler/tests/differential/).
// - The fuzz build (TOVIN_FUZZ=ON) starts with them on; reference_fuzz flips them per input.
//
// Memos that bound work (re-reads that would otherwise be exponential) are not shortcuts: they
// stay on in every build.

namespace tovin {

#if defined(TOVIN_REFERENCE_BUILD) || defined(TOVIN_SWITCHABLE_SHORTCUTS)
inline constexpr bool kShortcutsSwitchable = true;
namespace detail {
extern bool shortcuts_flag;
}
inline bool shortcuts_on() { return detail::shortcuts_flag; }
// Turns every shortcut on or off. Only between compiles: a shortcut's state may live as long as
// a compile, or as the process where it is kept across requests, and is read only while on.
void set_shortcuts(bool on);
#else
inline constexpr bool kShortcutsSwitchable = false;
constexpr bool shortcuts_on() { return true; }
#endif

// Whether this is the reference build, in which the shortcuts start off.
#if defined(TOVIN_REFERENCE_BUILD)
inline constexpr bool kReferenceBuild = true;
#else
inline constexpr bool kReferenceBuild = false;
#endif

}  // namespace tovin
