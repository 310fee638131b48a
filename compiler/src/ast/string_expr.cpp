#include <string>

#include "ast/expr_records.h"
#include "utils/chars.h"

namespace tovin {

Interpolation StringExpr::as_interpolation(bool escape_interpolation) const {
  if (quotes == QuoteKind::None) return text;

  // Double quotes, unless only double quotes occur in the text.
  bool has_double = false;
  bool has_single = false;
  for (const InterpolationPart& part : text.contents) {
    if (const std::string* t = part.as_string()) {
      if (t->find('\'') != std::string::npos) has_single = true;
      if (t->find('"') != std::string::npos) has_double = true;
    }
  }
  const char quote = has_double && !has_single ? '\'' : '"';

  Interpolation result;
  result.add_char(static_cast<char32_t>(quote));
  for (const InterpolationPart& part : text.contents) {
    const std::string* t = part.as_string();
    if (!t) {
      result.contents.push_back(part);
      continue;
    }
    std::string out;
    out.reserve(t->size() + 2);
    for (size_t i = 0; i < t->size(); ++i) {
      const char c = (*t)[i];
      if (c == '\n') {
        out += "\\a";
        if (i + 1 < t->size()) {
          const unsigned char next = static_cast<unsigned char>((*t)[i + 1]);
          if (is_whitespace(next) || is_hex_digit(next)) out += ' ';
        }
      } else if (c == quote || c == '\\') {
        out += '\\';
        out += c;
      } else if (escape_interpolation && c == '#' && i + 1 < t->size() && (*t)[i + 1] == '{') {
        out += "\\#";
      } else {
        out += c;
      }
    }
    result.add_string(out);
  }
  result.add_char(static_cast<char32_t>(quote));
  return result;
}

}  // namespace tovin
