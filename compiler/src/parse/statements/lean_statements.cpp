// The lean paths of the statement parser (shortcuts): a declaration `name: value;` whose value
// try_lean_value() reads, or one plain word kept as its source text, beside
// parse_declaration_or_buffer(); a variable declaration whose value try_lean_arithmetic()
// reads, beside parse_variable_declaration()'s own reading; and style rules whose selector is
// plain text, beside parse_style_rule(). They apply while lean_paths_allowed() holds
// (lean_paths_ from shortcuts_on() or the tests' set_lean_paths(), and no speculative operand
// read under way), in SCSS. Each builds the tree the full readers build, part for part (a
// plain selector is one text part, as the full readers join it), and gives up, with nothing
// consumed, on anything else, which the full readers then read. Compared by
// compiler/tests/parse/lean_paths_test.cpp (DeclarationsMatchTheFullReaders,
// SingleOperandValuesMatchTheFullReaders, SelectorsMatchTheFullReaders,
// PlainDeclarationsCompileAsTheFullReaders), fuzz/lean_parse_fuzz.cpp and the differential test
// (compiler/tests/differential/).
#include <cassert>
#include <optional>
#include <string_view>

#include "parse/lean_scan.h"
#include "parse/names.h"
#include "parse/stylesheet_parser.h"

namespace tovin {
namespace {

// A property hack before a name; a "#" only when no "{" follows.
bool lean_is_property_hack(std::string_view text, uint32_t at) {
  if (at >= text.size()) return false;
  const char c = text[at];
  if (c == '#') return at + 1 >= text.size() || text[at + 1] != '{';
  return c == '*' || c == ':' || c == '.';
}

// A byte that may start an identifier the plain scan does not read (an escape, "#{", a
// non-ASCII character), so that only the full reader can tell what follows.
bool lean_may_start_identifier(char c) {
  const auto b = static_cast<unsigned char>(c);
  return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || b == '_' || b == '-' || b == '\\' || b == '#' || b >= 0x80;
}

// The bytes from `from` to `to`, which are within the text (no bounds check on a hot path).
std::string_view lean_slice(std::string_view text, uint32_t from, uint32_t to) {
  assert(from <= to && to <= text.size());
  return std::string_view(text.data() + from, to - from);
}

// The text at `at` starts with "--" (a custom property's name).
bool lean_starts_with_two_hyphens(std::string_view text, uint32_t at) {
  return at + 1 < text.size() && text[at] == '-' && text[at + 1] == '-';
}

// A word the lean value reader reads as something other than an unquoted string, or leaves to
// the full reader: "null", "true", "false", "not" and "if".
bool lean_is_keyword(std::string_view word) {
  switch (word.size()) {
    case 2: return word == "if";
    case 3: return word == "not";
    case 4: return word == "null" || word == "true";
    case 5: return word == "false";
    default: return false;
  }
}

}  // namespace

Interpolation StylesheetParser::lean_selector_text(uint32_t start, uint32_t name_end, uint32_t mid_end, uint32_t end) {
  const std::string_view source = lexer_.text();
  // Mostly the source has that one space after the name already, or none.
  if (mid_end == name_end || (mid_end == name_end + 1 && source[name_end] == ' ')) {
    return plain_source_text(lean_slice(source, start, end));
  }
  const std::string_view name = lean_slice(source, start, name_end);
  const std::string_view rest = lean_slice(source, mid_end, end);
  const size_t size = name.size() + 1 + rest.size();
  char* out = arena().allocate_text(size);
  name.copy(out, name.size());
  out[name.size()] = ' ';
  rest.copy(out + name.size() + 1, rest.size());
  return Interpolation{InterpolationParts::single(InterpolationPart::text(arena(), std::string_view(out, size)))};
}

Result<std::optional<AstStmt>> StylesheetParser::try_lean_statement() {
  if (!lean_paths_allowed() || syntax() != InputSyntax::Scss) return std::optional<AstStmt>();
  const std::string_view text = lexer_.text();
  const auto size = static_cast<uint32_t>(text.size());
  const uint32_t start = lexer_.cursor();
  // Its declaration path would refuse this one again.
  if (start == lean_refused_at_) return std::optional<AstStmt>();
  auto byte_at = [&](uint32_t at) { return at < size ? text[at] : '\0'; };
  // The selector text that follows the name, up to its "{", or none when it is not plain.
  auto rest_of_selector = [&](uint32_t at) -> std::optional<std::string_view> {
    if (byte_at(at) == '{') return std::string_view();
    const uint32_t end = plain_selector_end(text, at);
    if (end == at) return std::nullopt;
    return text.substr(at, end - at);
  };
  auto style_rule = [&](Interpolation selector, uint32_t selector_end) -> Result<std::optional<AstStmt>> {
    lexer_.set_cursor(selector_end);
    flags_.clear(ParserFlags::kUseAllowed);
    return std::optional<AstStmt>(TOVIN_TRY(finish_style_rule(selector, start)));
  };

  if (lean_is_property_hack(text, start)) {
    // The hack and the whitespace after it, a plain name, whitespace after the name read as
    // one space, and the rest of the selector.
    const uint32_t hack_end = plain_whitespace_end(text, start + 1);
    const char after_hack = byte_at(hack_end);
    if (after_hack == '/' || after_hack == '\r' || after_hack == '\f') return std::optional<AstStmt>();
    const uint32_t name_end = plain_identifier_end(text, hack_end);
    if (name_end == hack_end) {
      if (lean_may_start_identifier(after_hack)) return std::optional<AstStmt>();
      std::optional<std::string_view> rest = rest_of_selector(hack_end);
      if (!rest) return std::optional<AstStmt>();
      const uint32_t end = hack_end + static_cast<uint32_t>(rest->size());
      return style_rule(plain_source_text(lean_slice(text, start, end)), end);
    }
    const uint32_t mid_end = plain_whitespace_end(text, name_end);
    const char after_mid = byte_at(mid_end);
    if (after_mid == ':' || after_mid == '/' || after_mid == '\r' || after_mid == '\f') return std::optional<AstStmt>();
    std::optional<std::string_view> rest = rest_of_selector(mid_end);
    if (!rest) return std::optional<AstStmt>();
    const uint32_t end = mid_end + static_cast<uint32_t>(rest->size());
    return style_rule(lean_selector_text(start, name_end, mid_end, end), end);
  }

  const uint32_t name_end = plain_identifier_end(text, start);
  if (name_end == start) {
    // No name: a selector that starts with a combinator, "&", "[" or the like is one part.
    const char c = byte_at(start);
    if (lean_may_start_identifier(c)) return std::optional<AstStmt>();
    std::optional<std::string_view> rest = rest_of_selector(start);
    if (!rest || rest->empty()) return std::optional<AstStmt>();
    return style_rule(plain_source_text(*rest), start + static_cast<uint32_t>(rest->size()));
  }
  if (byte_at(name_end) == '.' || lean_starts_with_two_hyphens(text, start)) return std::optional<AstStmt>();
  const uint32_t mid_end = plain_whitespace_end(text, name_end);
  const char after_mid = byte_at(mid_end);
  if (after_mid == '/' || after_mid == '\r' || after_mid == '\f') return std::optional<AstStmt>();

  if (after_mid != ':') {
    std::optional<std::string_view> rest = rest_of_selector(mid_end);
    if (!rest) return std::optional<AstStmt>();
    const uint32_t end = mid_end + static_cast<uint32_t>(rest->size());
    return style_rule(lean_selector_text(start, name_end, mid_end, end), end);
  }

  return try_lean_declaration(start, name_end, plain_whitespace_end(text, mid_end + 1));
}

std::optional<AstStmt> StylesheetParser::try_lean_declaration(uint32_t start, uint32_t name_end, uint32_t value_start,
                                                               bool plain_word_tried) {
  // "name:" and a value that ends the statement.
  const std::string_view text = lexer_.text();
  const char first_of_value = value_start < text.size() ? text[value_start] : '\0';
  if (first_of_value == ':' || first_of_value == '{' || first_of_value == '/' || first_of_value == '\r' ||
      first_of_value == '\f') {
    return std::nullopt;
  }
  if (!plain_word_tried) {
    if (std::optional<AstStmt> declaration = try_plain_word_declaration(start, name_end, value_start)) return declaration;
  }
  const ParserFlags flags_before = flags_;
  flags_.clear(ParserFlags::kUseAllowed);
  const AttemptMark attempt = mark_attempt();
  lexer_.set_cursor(value_start);
  std::optional<Located<AstExpr>> value = try_lean_value();
  if (!value) {
    drop_attempt(attempt);
    lexer_.set_cursor(start);
    flags_ = flags_before;
    return std::nullopt;
  }
  // A lean value ends at its statement's end, with the whitespace before it skipped: the
  // separator check of the full reader holds.
  assert(lexer_.peek() == ';' || lexer_.peek() == '}' || lexer_.peek() == kEndOfInput);
  const SourceSpan span = lexer_.span_from(start);
  // The name's key as name_key() gives it for the name's one text part, which is the name's
  // bytes; the name itself is kept only where the record cannot hold the declaration alone.
  const std::string_view name = lean_slice(text, start, name_end);
  const InternedString key = InterpolationPart::fits_in_place(name) ? name_keys_.lookup(name) : InternedString();
  if (const char* word = plain_word_of_source(value->node, value->span)) {
    if (AstStyle::holds_plain_value(key, value->span, span)) {
      // The literal's record is not needed: its text is the source's, where its span says.
      drop_attempt(attempt);
      return stmt(AstStyle::with_plain_value(key, word, value->span, span));
    }
  }
  return stmt(AstStyle(arena(), plain_source_text(name), key, *value, {}, span));
}

std::optional<AstStmt> StylesheetParser::try_lean_variable_declaration(uint32_t start) {
  if (!lean_paths_allowed() || syntax() != InputSyntax::Scss) return std::nullopt;
  const std::string_view text = lexer_.text();
  const auto size = static_cast<uint32_t>(text.size());
  assert(start < size && text[start] == '$');
  // "$", a plain name, whitespace, ":" and whitespace.
  const uint32_t name_end = plain_name_end(text, start + 1);
  if (name_end == start + 1) return std::nullopt;
  const uint32_t colon = plain_whitespace_end(text, name_end);
  if (colon >= size || text[colon] != ':') return std::nullopt;
  lexer_.set_cursor(plain_whitespace_end(text, colon + 1));
  const AttemptMark attempt = mark_attempt();
  std::optional<Located<AstExpr>> value = try_lean_arithmetic(LeanArithmeticEnd::kDeclaration);
  if (!value) {
    lexer_.set_cursor(start);
    return std::nullopt;
  }
  // The flags, each a plain word with the whitespace after it, then the statement's end.
  bool is_guarded = false;
  bool is_global = false;
  uint32_t at = lexer_.cursor();
  while (at < size && text[at] == '!') {
    const uint32_t flag_end = plain_name_end(text, at + 1);
    const std::string_view flag = lean_slice(text, at + 1, flag_end);
    if (flag == "default") {
      is_guarded = true;
    } else if (flag == "global") {
      is_global = true;
    } else {
      break;
    }
    at = plain_whitespace_end(text, flag_end);
  }
  if (at < size && text[at] != ';' && text[at] != '}') {
    drop_attempt(attempt);
    lexer_.set_cursor(start);
    return std::nullopt;
  }
  lexer_.set_cursor(at);
  const Identifier name = names_.lookup(lean_slice(text, start + 1, name_end));
  return stmt(AstVariableDecl{std::nullopt, name, value->node, is_guarded, is_global, lexer_.span_from(start)});
}

bool StylesheetParser::plain_word_declarations_allowed() const {
  return !lexer_.whole_span() && lean_values_allowed();
}

std::optional<AstStmt> StylesheetParser::try_plain_word_declaration(uint32_t start, uint32_t name_end,
                                                                     uint32_t value_start) {
  if (!plain_word_declarations_allowed()) return std::nullopt;
  uint32_t end = 0;
  std::optional<AstStmt> declaration = plain_word_declaration_at(start, name_end, value_start, end);
  if (declaration) lexer_.set_cursor(end);
  return declaration;
}

std::optional<AstStmt> StylesheetParser::plain_word_declaration_at(uint32_t start, uint32_t name_end,
                                                                   uint32_t value_start, uint32_t& end_out) {
  // What try_lean_value() makes of a value that is one word, read by read_lean_identifier()
  // as an unquoted string, before the statement's end; where it would read anything else
  // (or give up), that path is taken.
  const std::string_view text = lexer_.text();
  const auto size = static_cast<uint32_t>(text.size());
  if (value_start >= size) return std::nullopt;
  // Words that may be operators or unicode ranges start with these.
  const auto first = static_cast<unsigned char>(text[value_start]);
  if (!byte_runs::has_class(first, byte_runs::kNameStart) || first == 'a' || first == 'o' || first == 'u' ||
      first == 'U') {
    return std::nullopt;
  }
  const uint32_t word_end = plain_identifier_end(text, value_start);
  const uint32_t end = plain_whitespace_end(text, word_end);
  if (word_end == value_start || (end < size && text[end] != ';' && text[end] != '}')) return std::nullopt;
  const std::string_view word = lean_slice(text, value_start, word_end);
  if (!InterpolationPart::fits_in_place(word) || !InterpolationPart::fits_in_place(lean_slice(text, start, name_end)) ||
      lean_is_keyword(word) || lookup_color_name_folded(word)) {
    return std::nullopt;
  }
  // Both spans are their bytes: the word and the name's first byte are ASCII name bytes, and
  // the whitespace before the end holds no CR, so a LF there is not the end of a CR LF.
  const uint32_t base = lexer_.span().begin;
  const SourceSpan value_span(base + value_start, base + word_end);
  const SourceSpan span(base + start, base + end);
  const std::string_view name = lean_slice(text, start, name_end);
  const InternedString key = name_keys_.lookup(name);
  if (!AstStyle::holds_plain_value(key, value_span, span)) return std::nullopt;
  flags_.clear(ParserFlags::kUseAllowed);
  end_out = end;
  return stmt(AstStyle::with_plain_value(key, word.data(), value_span, span));
}

const char* StylesheetParser::plain_word_of_source(AstExpr value, SourceSpan span) const {
  const StringLiteral* literal = value.get_if<StringLiteral>();
  if (!literal || literal->value.quotes != QuoteKind::None) return nullptr;
  const std::optional<std::string_view> word = literal->value.text.as_plain();
  if (!word || word->empty() || !InterpolationPart::fits_in_place(*word) || word->size() != span.length()) return nullptr;
  // The same bytes as the span's in the source, not text the reader made.
  const std::string_view source = lexer_.text();
  const SourceSpan whole = lexer_.span();
  if (lexer_.whole_span() || span.begin < whole.begin || span.end > whole.begin + source.size()) return nullptr;
  const char* at = source.data() + (span.begin - whole.begin);
  return at == word->data() ? at : nullptr;
}

bool StylesheetParser::read_lean_children(ScratchList<AstStmt>& children) {
  // What parse_statement() reaches through try_lean_statement() for children that start with
  // a plain name followed by ":", without the layers in between; the checks that hold for the
  // whole block are made once.
  if (!lean_paths_allowed() || syntax() != InputSyntax::Scss || !flags_.any(ParserFlags::kDeclarationAllowed)) {
    return false;
  }
  // Whether plain-word values may be read, asked at the first declaration.
  enum class PlainWords : uint8_t { kUnknown, kAllowed, kRefused } plain_words = PlainWords::kUnknown;
  const std::string_view text = lexer_.text();
  const auto size = static_cast<uint32_t>(text.size());
  const size_t count_before = children.size();
  uint32_t at = lexer_.cursor();
  while (at != lean_refused_at_) {
    const uint32_t start = at;
    const uint32_t name_end = plain_identifier_end(text, start);
    if (name_end == start || name_end >= size || text[name_end] == '.' || lean_starts_with_two_hyphens(text, start)) {
      break;
    }
    const uint32_t colon = plain_whitespace_end(text, name_end);
    if (colon >= size || text[colon] != ':') break;
    if (plain_words == PlainWords::kUnknown) {
      plain_words = plain_word_declarations_allowed() ? PlainWords::kAllowed : PlainWords::kRefused;
    }
    const uint32_t value_start = plain_whitespace_end(text, colon + 1);
    std::optional<AstStmt> declaration;
    if (plain_words == PlainWords::kAllowed) {
      declaration = plain_word_declaration_at(start, name_end, value_start, at);
    }
    if (!declaration) {
      // The lean value reader starts and ends at the lexer's cursor.
      if (lexer_.cursor() != start) lexer_.set_cursor(start);
      declaration = try_lean_declaration(start, name_end, value_start, plain_words == PlainWords::kAllowed);
      if (!declaration) {
        lean_refused_at_ = start;
        break;
      }
      at = lexer_.cursor();
    }
    children.push_back(*declaration);
    // The empty statements after it, and the whitespace after each, as the block loop skips them.
    while (at < size && text[at] == ';') {
      at = any_whitespace_end(text, at + 1);
    }
  }
  if (lexer_.cursor() != at) lexer_.set_cursor(at);
  return children.size() != count_before;
}

}  // namespace tovin
