#pragma once
// SourceSpan, two positions in the source map's position space.
#include <cstdint>
#include <string>

namespace tovin {

// Two positions in the source map's single position space. Copied freely.
struct SourceSpan {
  uint32_t begin = 0;
  uint32_t end = 0;

  constexpr SourceSpan() = default;
  constexpr SourceSpan(uint32_t b, uint32_t e) : begin(b), end(e) {}
  static constexpr SourceSpan empty_at(uint32_t pos) { return {pos, pos}; }

  constexpr uint32_t length() const { return end - begin; }
  constexpr bool is_empty() const { return begin == end; }
  // The smallest span covering both.
  constexpr SourceSpan merge(SourceSpan other) const {
    return {begin < other.begin ? begin : other.begin, end > other.end ? end : other.end};
  }
  // A part of this span, given byte offsets relative to its begin.
  constexpr SourceSpan sub_span(uint32_t from, uint32_t to) const { return {begin + from, begin + to}; }

  friend constexpr bool operator==(SourceSpan, SourceSpan) = default;

  void write_debug(std::string& out) const;
};

}  // namespace tovin
