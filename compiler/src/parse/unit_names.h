#pragma once
// A cache of the units of the short unit names one parse has met.
//
// A shortcut beside Unit::from_name_view(), asked only by ValueParser::read_plain_number(),
// the lean reading of parse_number() (so only while lean_paths_ is on); it gives the unit
// that reader gives. Compared by compiler/tests/parse/lean_paths_test.cpp
// (NumbersMatchTheFullReader) and the differential test (compiler/tests/differential/).
#include <cstdint>
#include <string_view>

#include "ast/literal_unit.h"

namespace tovin {

// The units of the short unit names one parse has met ("px", "em", "%" aside), so that a
// number's unit that recurs costs a table look-up instead of the unit reader. A name of up to
// eight letters is told apart exactly by its bytes as one word and its length.
class UnitNames {
 public:
  // word: the first eight letters (or fewer) as one word, each byte at its index, as the
  // caller's scan of the letters made it.
  LiteralUnit unit_of(std::string_view letters, uint64_t word) {
    const size_t n = letters.size();
    if (n == 0 || n > 8) return LiteralUnit(Unit::from_name_view(letters));
    Entry& entry = entries_[((word ^ n) * 0x9E3779B97F4A7C15ull) >> (64 - kIndexBits)];
    if (entry.length != n || entry.word != word) entry = Entry{word, static_cast<uint32_t>(n), Unit::from_name_view(letters)};
    return entry.unit;
  }

 private:
  static constexpr int kIndexBits = 5;
  struct Entry {
    uint64_t word = 0;
    uint32_t length = 0;  // 0: empty
    LiteralUnit unit;
  };
  Entry entries_[1 << kIndexBits];
};

}  // namespace tovin
