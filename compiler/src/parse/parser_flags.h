#pragma once
// The context flags of one parse.
#include <cstdint>

#include "source/input_syntax.h"

namespace tovin {

// The 16 context bits of one parse. Each nested construct that changes a bit saves the word
// before and restores it afterwards. Bits 0x02 and 0x08 are unused.
class ParserFlags {
 public:
  enum Bit : uint16_t {
    kInMixin = 0x01,              // inside a @mixin body
    kInControlDirective = 0x04,   // inside @each, @for, @if or @while
    kFoundContentRule = 0x10,     // the current @mixin body holds @content
    kInStyleRule = 0x20,          // inside a style rule
    kInUnknownAtRule = 0x40,      // inside an unknown at-rule
    kInContentBlock = 0x80,       // inside the content block of an @include
    kUseAllowed = 0x100,          // @use and @forward may still come
    kInParentheses = 0x200,       // inside a parenthesised expression
  };

  // Masks tested by the statement parsers.
  static constexpr uint16_t kDeclarationAllowed = kInMixin | kInStyleRule | kInUnknownAtRule | kInContentBlock;
  static constexpr uint16_t kExtendAllowed = kInMixin | kInStyleRule | kInContentBlock;
  static constexpr uint16_t kMixinRefused = kInMixin | kInContentBlock;

  constexpr ParserFlags() = default;
  explicit constexpr ParserFlags(uint16_t bits) : bits_(bits) {}

  // The word a parse starts with: only use_allowed, except in plain CSS where it is empty.
  static constexpr ParserFlags start_for(InputSyntax syntax) {
    return ParserFlags(syntax == InputSyntax::Css ? uint16_t{0} : uint16_t{kUseAllowed});
  }

  constexpr uint16_t bits() const { return bits_; }
  constexpr bool has(Bit bit) const { return (bits_ & bit) != 0; }
  constexpr bool any(uint16_t mask) const { return (bits_ & mask) != 0; }
  constexpr void set(Bit bit, bool on = true) {
    bits_ = static_cast<uint16_t>(on ? bits_ | bit : bits_ & ~bit);
  }
  constexpr void clear(Bit bit) { set(bit, false); }

  constexpr bool in_mixin() const { return has(kInMixin); }
  constexpr bool in_control_directive() const { return has(kInControlDirective); }
  constexpr bool found_content_rule() const { return has(kFoundContentRule); }
  constexpr bool in_style_rule() const { return has(kInStyleRule); }
  constexpr bool in_unknown_at_rule() const { return has(kInUnknownAtRule); }
  constexpr bool in_content_block() const { return has(kInContentBlock); }
  constexpr bool use_allowed() const { return has(kUseAllowed); }
  constexpr bool in_parentheses() const { return has(kInParentheses); }

  friend constexpr bool operator==(ParserFlags, ParserFlags) = default;

 private:
  uint16_t bits_ = 0;
};

}  // namespace tovin
