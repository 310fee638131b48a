/*
 * Writes a string expression into a buffer as source text, unquoted text unchanged and quoted text
 * as a literal. A first pass over the text parts picks the quote character; a second escapes them
 * and passes other parts through.
 */
#include <string>

#include "ast/expr_records.h"
#include "ast/interpolation_buffer.h"
#include "utils/chars.h"

namespace tovin {

void StringExpr::append_as_interpolation(InterpolationBuffer& out, bool escape_interpolation) const {
  if (quotes == QuoteKind::None) {
    out.add_interpolation(text);
    return;
  }

  // Double quotes, unless only double quotes occur in the text.
  bool has_double = false;
  bool has_single = false;
  for (const InterpolationPart& part : text.contents) {
    if (std::optional<std::string_view> t = part.as_string()) {
      if (t->find('\'') != std::string_view::npos) has_single = true;
      if (t->find('"') != std::string_view::npos) has_double = true;
    }
  }
  // Text like say "hi" gets single quotes and needs no escapes; with both kinds present, double
  // quotes win and the inner ones are escaped.
  const char quote = has_double && !has_single ? '\'' : '"';

  // The literal's parts stand apart from what the buffer holds before them.
  out.start_text_part();
  out.add_char(static_cast<char32_t>(quote));
  for (const InterpolationPart& part : text.contents) {
    std::optional<std::string_view> t = part.as_string();
    if (!t) {
      out.add_part(part);
      continue;
    }
    // Runs without a character to escape go in whole.
    size_t run = 0;
    for (size_t i = 0; i < t->size(); ++i) {
      const char c = (*t)[i];
      std::string_view replacement;
      bool keep_c = false;
      if (c == '\n') {
        // A hex escape absorbs following hex digits and one whitespace character: a newline before
        // b must become \a b, since \ab would read as one code point.
        const bool spaced = i + 1 < t->size() && (is_whitespace(static_cast<unsigned char>((*t)[i + 1])) ||
                                                 is_hex_digit(static_cast<unsigned char>((*t)[i + 1])));
        replacement = spaced ? "\\a " : "\\a";
      } else if (c == quote || c == '\\') {
        replacement = "\\";
        keep_c = true;
      } else if (escape_interpolation && c == '#' && i + 1 < t->size() && (*t)[i + 1] == '{') {
        replacement = "\\#";
      } else {
        continue;
      }
      out.add_string(t->substr(run, i - run));
      out.add_string(replacement);
      // A kept quote or backslash opens the next run, after its added backslash; a newline or # is
      // skipped because the replacement stands for it.
      run = keep_c ? i : i + 1;
    }
    out.add_string(t->substr(run));
  }
  out.add_char(static_cast<char32_t>(quote));
}

}  // namespace tovin
