#include "selector/extend/extend_target.h"

#include "interner/interner.h"
#include "parse/lean_scan.h"

namespace tovin {

std::optional<SimpleSelector> plain_extend_target(std::string_view text) {
  if (text.size() < 2) return std::nullopt;
  const char sigil = text[0];
  if (sigil != '.' && sigil != '%' && sigil != '#') return std::nullopt;
  if (plain_identifier_end(text, 1) != text.size()) return std::nullopt;
  const InternedString name = InternedString::intern_view(text.substr(1));
  if (sigil == '.') return SimpleSelector(ClassSelector{name});
  if (sigil == '%') return SimpleSelector(PlaceholderSelector{name});
  return SimpleSelector(IdSelector{name});
}

}  // namespace tovin
