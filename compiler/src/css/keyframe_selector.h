#pragma once
// The selectors of blocks inside @keyframes.
#include <cstdint>
#include <string>

namespace tovin {

// One selector of a block inside `@keyframes`: "to", "from", or a percentage.
struct KeyframeSelector {
  enum class Kind : uint8_t { To, From, Percent };

  Kind kind = Kind::From;
  // The number text of a percentage, without the "%"; empty for the other kinds.
  std::string number;

  static KeyframeSelector to() { return {Kind::To, {}}; }
  static KeyframeSelector from() { return {Kind::From, {}}; }
  static KeyframeSelector percent(std::string number) { return {Kind::Percent, std::move(number)}; }

  friend bool operator==(const KeyframeSelector&, const KeyframeSelector&) = default;

  // "to", "from", or the number text followed by "%".
  void write(std::string& out) const {
    switch (kind) {
      case Kind::To:
        out += "to";
        return;
      case Kind::From:
        out += "from";
        return;
      case Kind::Percent:
        out += number;
        out += '%';
        return;
    }
  }
};

}  // namespace tovin
