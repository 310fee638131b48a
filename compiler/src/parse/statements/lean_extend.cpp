// The lean path of @extend (a shortcut): "@extend", whitespace and one plain class,
// placeholder or id target up to the statement's end, read as parse_at_rule() and
// parse_extend_rule() read it without the at-rule name, the value reader or the dispatch by
// name. It applies while lean_paths_allowed() holds (lean_paths_ from shortcuts_on() or the
// tests' set_lean_paths()), in SCSS, where @extend is allowed; anything else is left to that
// reader with nothing consumed. Compared by compiler/tests/parse/lean_paths_test.cpp
// (ExtendRulesMatchTheFullReader), fuzz/lean_parse_fuzz.cpp and the differential test
// (compiler/tests/differential/).
#include <optional>
#include <string_view>

#include "parse/lean_scan.h"
#include "parse/stylesheet_parser.h"

namespace tovin {

std::optional<AstStmt> StylesheetParser::try_lean_extend_rule(uint32_t start) {
  // Outside a style rule the full reader gives the error.
  if (!lean_paths_allowed() || syntax() != InputSyntax::Scss || !flags_.any(ParserFlags::kExtendAllowed)) {
    return std::nullopt;
  }
  constexpr std::string_view kExtend = "@extend";
  const std::string_view text = lexer_.text();
  const auto size = static_cast<uint32_t>(text.size());
  if (size - start < kExtend.size() || text.compare(start, kExtend.size(), kExtend) != 0) return std::nullopt;
  // The name ends at whitespace ("@extend-x" and "@extend.a" are the full reader's), and no
  // comment comes before the target.
  const uint32_t name_end = start + static_cast<uint32_t>(kExtend.size());
  const uint32_t target_start = plain_whitespace_end(text, name_end);
  if (target_start == name_end || target_start >= size) return std::nullopt;
  const char sigil = text[target_start];
  if (sigil != '.' && sigil != '%' && sigil != '#') return std::nullopt;
  const uint32_t target_end = plain_identifier_end(text, target_start + 1);
  if (target_end == target_start + 1) return std::nullopt;
  // No "!optional", comment or second selector: the statement ends after the whitespace.
  const uint32_t end = plain_whitespace_end(text, target_end);
  if (end >= size || (text[end] != ';' && text[end] != '}')) return std::nullopt;
  flags_.clear(ParserFlags::kUseAllowed);
  lexer_.set_cursor(end);
  // The value reader keeps the whitespace before the end in the value.
  const Interpolation value = plain_source_text(text.substr(target_start, end - target_start));
  return stmt(AstExtendRule{value, /*is_optional=*/false, lexer_.span_from(start)});
}

}  // namespace tovin
