/*
 * Accepts a sigil followed by one identifier that runs to the end of the text, and wraps the
 * reused or newly interned name in the matching selector.
 */
#include "selector/extend/extend_target.h"

#include "interner/interner.h"
#include "parse/lean_scan.h"

namespace tovin {

std::optional<SimpleSelector> plain_extend_target(std::string_view text, InternedString likely) {
  if (text.size() < 2) return std::nullopt;
  const char sigil = text[0];
  if (sigil != '.' && sigil != '%' && sigil != '#') return std::nullopt;
  if (plain_identifier_end(text, 1) != text.size()) return std::nullopt;
  const std::string_view text_name = text.substr(1);
  // Names that differ mostly differ in their last byte (a trailing number), tested first.
  const std::string_view likely_name = likely.as_str();
  // At least one byte follows the sigil, so equal sizes make both back() calls valid; an empty
  // `likely` already fails the size test.
  const bool is_likely = likely_name.size() == text_name.size() && likely_name.back() == text_name.back() &&
                         likely_name == text_name;
  const InternedString name = is_likely ? likely : InternedString::intern_view(text_name);
  if (sigil == '.') return SimpleSelector(ClassSelector{name});
  if (sigil == '%') return SimpleSelector(PlaceholderSelector{name});
  return SimpleSelector(IdSelector{name});
}

}  // namespace tovin
