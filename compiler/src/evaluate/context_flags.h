#pragma once
#include <cstdint>

namespace tovin {

// What kind of body the evaluator is running, one bit each. Whoever changes a bit saves the
// word first and afterwards puts back exactly the bits it changed (`restore_bits`), so that an
// inner change of another bit survives.
struct ContextFlags {
  static constexpr uint16_t MIXIN_BODY = 0x0001;
  static constexpr uint16_t FUNCTION_CALL = 0x0002;
  static constexpr uint16_t KEYFRAMES_BODY = 0x0008;
  static constexpr uint16_t AT_RULE_BODY = 0x0040;
  static constexpr uint16_t STYLE_RULE_EXCLUDED = 0x0400;
  static constexpr uint16_t SUPPORTS_DECLARATION = 0x0800;
  // Assignments at depth > 1 may still reach a global: set at the top level and kept inside
  // control flow, cleared for every other nested body.
  static constexpr uint16_t GLOBAL_ASSIGNMENT = 0x1000;

  uint16_t bits = GLOBAL_ASSIGNMENT;

  bool has(uint16_t mask) const { return (bits & mask) != 0; }
  void set(uint16_t mask) { bits = static_cast<uint16_t>(bits | mask); }
  void clear(uint16_t mask) { bits = static_cast<uint16_t>(bits & ~mask); }
  void set_to(uint16_t mask, bool on) { on ? set(mask) : clear(mask); }
  // Puts the bits of `mask` back as `saved` had them; the other bits stay as they are now.
  void restore_bits(ContextFlags saved, uint16_t mask) {
    bits = static_cast<uint16_t>((bits & ~mask) | (saved.bits & mask));
  }
};

// Changes the bits of `mask` for a scope and puts back exactly those bits when it ends.
class ContextFlagsScope {
 public:
  ContextFlagsScope(ContextFlags& flags, uint16_t mask, bool on) : flags_(flags), saved_(flags), mask_(mask) {
    flags.set_to(mask, on);
  }
  ContextFlagsScope(const ContextFlagsScope&) = delete;
  ContextFlagsScope& operator=(const ContextFlagsScope&) = delete;
  ~ContextFlagsScope() { flags_.restore_bits(saved_, mask_); }

 private:
  ContextFlags& flags_;
  ContextFlags saved_;
  uint16_t mask_;
};

}  // namespace tovin
