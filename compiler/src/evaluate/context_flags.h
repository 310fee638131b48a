#pragma once
// ContextFlags: what kind of body the evaluator is running, one bit each.
#include <cstdint>

namespace tovin {

// A nested run changes bits through its NestedRun (evaluate/nested_run.h), which puts back
// exactly the bits it changed (`restore_bits`), so that an inner change of another bit
// survives.
struct ContextFlags {
  static constexpr uint16_t MIXIN_BODY = 1 << 0;
  static constexpr uint16_t FUNCTION_CALL = 1 << 1;
  static constexpr uint16_t KEYFRAMES_BODY = 1 << 3;
  static constexpr uint16_t AT_RULE_BODY = 1 << 6;
  static constexpr uint16_t STYLE_RULE_EXCLUDED = 1 << 10;
  static constexpr uint16_t SUPPORTS_DECLARATION = 1 << 11;
  // Assignments at depth > 1 may still reach a global: set at the top level and kept inside
  // control flow, cleared for every other nested body.
  static constexpr uint16_t GLOBAL_ASSIGNMENT = 1 << 12;

  // The bodies whose declarations need no enclosing style rule.
  static constexpr uint16_t DECLARATION_BODY = KEYFRAMES_BODY | AT_RULE_BODY;
  // What a module's run starts without: it is written at the top of its own output.
  static constexpr uint16_t MODULE_RESET = KEYFRAMES_BODY | AT_RULE_BODY | STYLE_RULE_EXCLUDED;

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

}  // namespace tovin
