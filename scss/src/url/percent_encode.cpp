/*
 * Encodes and decodes byte by byte without regard to characters, so a multi-byte UTF-8 character
 * becomes several escapes.
 */
#include "url/percent_encode.h"

namespace corvane::url {

namespace {

bool percent_in_set(unsigned char c, EncodeSet set) {
  // These bytes are escaped in every set; the switch decides only about printable ASCII.
  if (c < 0x20 || c >= 0x7f) return true;
  auto any_of = [c](std::string_view chars) { return chars.find(static_cast<char>(c)) != std::string_view::npos; };
  switch (set) {
    case EncodeSet::kC0Control: return false;
    case EncodeSet::kFragment: return any_of(" \"<>`");
    case EncodeSet::kQuery: return any_of(" \"#<>");
    case EncodeSet::kPath: return any_of(" \"#<>?`{}");
    case EncodeSet::kUserinfo: return any_of(" \"#<>?`{}/:;=@[\\]^|");
    // Only this set escapes '%'. "a%20b" passes through the others unchanged but becomes "a%2520b"
    // here.
    case EncodeSet::kFilePath: return any_of(" \"#<>?`{}%");
  }
  return false;
}

int percent_hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

void append_percent_encoded(std::string& out, std::string_view text, EncodeSet set) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (char ch : text) {
    // Unsigned, so that the shift below gives a table index from 0 to 15 for bytes above 0x7F too.
    const auto c = static_cast<unsigned char>(ch);
    if (!percent_in_set(c, set)) {
      out += ch;
      continue;
    }
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 0xf];
  }
}

std::string percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Both digits must lie within the text, so a final "%4" is copied as it stands.
    if (text[i] == '%' && i + 2 < text.size()) {
      int high = percent_hex_value(text[i + 1]);
      int low = percent_hex_value(text[i + 2]);
      if (high >= 0 && low >= 0) {
        out += static_cast<char>(high * 16 + low);
        // Skips the digits, and the output is not scanned again: "%2541" gives "%41", not "A".
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

}  // namespace corvane::url
