#pragma once
// Expected debug text of protocol messages, written with `$sf` for the special fields of a message that kept none.
#include <string>
#include <string_view>

namespace corvane::wire_test {

inline std::string with_special_fields(std::string_view text) {
  static constexpr std::string_view kNone = "special_fields: SpecialFields { unknown_fields: [], cached_size: 0 }";
  std::string out;
  for (size_t at = 0;;) {
    size_t hit = text.find("$sf", at);
    out.append(text.substr(at, hit - at));
    if (hit == std::string_view::npos) return out;
    out.append(kNone);
    at = hit + 3;
  }
}

}  // namespace corvane::wire_test
