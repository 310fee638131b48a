// Shortcuts: `parse_selector_from_string` reads a plain text with the lean reader
// (`parse_plain_selector_list`, plain_selector.cpp) before the parser proper
// (`parse_selector_in_full`), and `parse_interned_identifier` reads a plain name from the bytes
// (`plain_identifier_end`) before `parse_identifier`. Each applies while the switch is on and
// gives up, having consumed nothing, on any text it does not read whole; with the switch off the
// parser proper reads every text and name. Compared by
// compiler/tests/selector/plain_selector_test.cpp and the differential test
// (compiler/tests/differential/).
#include "selector/selector_parser.h"

#include <unicode/uchar.h>

#include <optional>
#include <utility>
#include <vector>

#include "error/sass_error.h"
#include "parse/lean_scan.h"
#include "parse/names.h"
#include "selector/plain_selector.h"
#include "selector/pseudo.h"
#include "utils/chars.h"
#include "utils/shortcuts.h"
#include "utils/utf8.h"

namespace tovin {
namespace {

// Characters that start a compound selector, beside the start of an identifier.
bool starts_compound(uint32_t c) {
  // Listing "&" and "%" here does not permit them: parse_non_pseudo_selector checks the flags and
  // gives the specific error. Without them the complex selector would end early with a bare
  // "expected selector.".
  switch (c) {
    case '#': case '%': case '&': case '*': case '.': case ':': case '[': case '|':
      return true;
    default:
      return false;
  }
}

// Characters that start a further simple selector inside a compound.
bool continues_compound(uint32_t c) {
  // "&" is left out so that it ends the compound and parse_complex_selector can report it. "|" is
  // left out because a namespace is read together with its name.
  switch (c) {
    case '#': case '%': case '*': case '.': case ':': case '[':
      return true;
    default:
      return false;
  }
}

// Pseudo-classes whose argument is a selector list, by the name without a vendor prefix.
bool is_selector_pseudo_class(std::string_view base) {
  // The match is exact, so a name outside this list has its argument kept as text. "nth-child" is
  // absent because its argument starts with An+B, which parse_pseudo_argument reads first.
  return base == "not" || base == "matches" || base == "where" || base == "is" || base == "current" ||
         base == "any" || base == "has" || base == "host" || base == "host-context";
}

bool is_selector_pseudo_element(std::string_view base) { return base == "slotted"; }

// Pseudo-elements that are still elements when written with one colon.
bool is_fake_pseudo_element(std::string_view name) {
  // Only the name is lowered, so each word passed in must already be lower case. The size test
  // comes first and keeps name[i] in bounds.
  auto is = [&](std::string_view word) {
    if (name.size() != word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i) {
      if (ascii_to_lower(static_cast<unsigned char>(name[i])) != static_cast<unsigned char>(word[i])) return false;
    }
    return true;
  };
  return is("after") || is("before") || is("first-line") || is("first-letter");
}

// The length of text without its trailing Unicode whitespace.
size_t trimmed_end_of_unicode_whitespace(std::string_view text) {
  const auto* begin = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = begin + text.size();
  size_t keep = 0;
  // Scans forward, because UTF-8 characters vary in length, and remembers the end of the last one
  // that is not whitespace. For "a b " keep goes 1, 1, 3, 3, so the result is 3; text of
  // whitespace alone gives 0.
  for (const unsigned char* p = begin; p < end;) {
    uint32_t cp = 0;
    uint32_t length = decode_utf8(p, end, cp);
    if (length == 0) return text.size();  // lexer text is well-formed; keep anything else whole
    p += length;
    if (!u_isUWhiteSpace(static_cast<UChar32>(cp))) keep = static_cast<size_t>(p - begin);
  }
  return keep;
}

}  // namespace

ErrorPtr SelectorParser::error_at_span(std::string_view message) const {
  return SassError::from_text(message, span_);
}

Result<SelectorList> parse_selector_from_string(std::string_view text, bool allows_parent, bool allows_placeholder,
                                                SourceSpan span) {
  if (!shortcuts_on()) return parse_selector_in_full(text, allows_parent, allows_placeholder, span);
  // An empty optional is no error: the text goes on to the full parser, which is where error
  // messages come from.
  if (std::optional<SelectorList> plain = parse_plain_selector_list(text, allows_parent, allows_placeholder, span)) {
    return std::move(*plain);
  }
  return parse_selector_in_full(text, allows_parent, allows_placeholder, span);
}

Result<SelectorList> parse_selector_in_full(std::string_view text, bool allows_parent, bool allows_placeholder,
                                            SourceSpan span) {
  Lexer lexer = TOVIN_TRY(Lexer::new_from_string(text, span));
  SelectorParser parser(std::move(lexer), span, allows_parent, allows_placeholder);
  SelectorList list = TOVIN_TRY(parser.parse_selector_list());
  // The list parser stops quietly at a character it cannot use, since a nested list has to leave
  // its ")" to the pseudo. Only here must the text be used up, so "a)" fails.
  if (!parser.lexer().at_end()) return SassError::from_text("expected selector.", span);
  return list;
}

Result<InternedString> SelectorParser::parse_interned_identifier() {
  const uint32_t start = lexer_.cursor();
  const uint32_t end = shortcuts_on() ? plain_identifier_end(lexer_.text(), start) : start;
  // An empty range means the switch is off or no plain name starts here. The cursor has not moved,
  // so parse_identifier reads from the same place.
  if (end == start) return InternedString::intern(TOVIN_TRY(parse_identifier()));
  lexer_.set_cursor(end);
  return InternedString::intern_view(lexer_.text().substr(start, end - start));
}

Result<SelectorList> SelectorParser::parse_selector_list() {
  SelectorList list;
  list.span = span_;
  // The first entry is required, unlike later ones: ",a" and empty text fail, while "a,,b" gives
  // two selectors and "a," gives one.
  list.components.push_back(TOVIN_TRY(parse_complex_selector(false)));
  TOVIN_TRY(whitespace());
  bool line_break = false;
  while (scan_char(',')) {
    uint32_t start = lexer_.cursor();
    TOVIN_TRY(whitespace());
    // A newline in the whitespace, comments included, puts the next selector on its own line.
    if (lexer_.raw_text(start).find('\n') != std::string::npos) line_break = true;
    // line_break is not reset when an empty entry is skipped, so a newline between the two commas
    // of "a,,b" still marks b.
    if (lexer_.next_is(',')) continue;
    if (lexer_.at_end()) break;
    list.components.push_back(TOVIN_TRY(parse_complex_selector(line_break)));
    line_break = false;
  }
  return list;
}

Result<ComplexSelector> SelectorParser::parse_complex_selector(bool line_break) {
  // A descendant relation has no component of its own: "a b" becomes two adjacent compounds, while
  // "a > b" becomes compound, combinator, compound.
  std::vector<ComplexSelectorComponent> components;
  while (true) {
    // Running this before the test for the end also consumes trailing whitespace, so callers find
    // the cursor on the ",", ")" or other character that stopped the loop.
    TOVIN_TRY(whitespace());
    uint32_t c = lexer_.peek();
    if (c == '+' || c == '>' || c == '~') {
      lexer_.next();
      components.emplace_back(c == '+'   ? Combinator::NextSibling
                              : c == '>' ? Combinator::Child
                                         : Combinator::FollowingSibling);
    } else if (starts_compound(c) || looking_at_identifier()) {
      components.emplace_back(TOVIN_TRY(parse_compound_selector()));
      // Tested before whitespace is skipped, so "a&" fails here while "a &" goes round the loop
      // and starts a second compound.
      if (lexer_.next_is('&')) {
        return error_at_span("\"&\" may only used at the beginning of a compound selector.");
      }
    } else {
      break;
    }
  }
  // A combinator counts as a component, so ">" alone is accepted; only an entry with neither a
  // compound nor a combinator fails.
  if (components.empty()) return error_at_span("expected selector.");
  return ComplexSelector(std::move(components), line_break);
}

Result<CompoundSelector> SelectorParser::parse_compound_selector() {
  std::vector<SimpleSelector> simples;
  simples.reserve(4);  // compounds rarely hold more
  simples.push_back(TOVIN_TRY(parse_simple_selector(ParentPermission::Default)));
  // An element name can only come first, so identifiers do not continue the loop. In "a.b:hover#c"
  // the first read takes "a" and the loop takes ".b", ":hover" and "#c".
  while (continues_compound(lexer_.peek())) {
    simples.push_back(TOVIN_TRY(parse_simple_selector(ParentPermission::Refused)));
  }
  return CompoundSelector(std::move(simples));
}

Result<SimpleSelector> SelectorParser::parse_simple_selector(ParentPermission permission) {
  // Only pseudos recurse; the other kinds are read apart so that their locals stay off the
  // frames of the recursion.
  if (lexer_.next_is(':')) return parse_pseudo_selector();
  return parse_non_pseudo_selector(permission);
}

Result<SimpleSelector> SelectorParser::parse_non_pseudo_selector(ParentPermission permission) {
  switch (lexer_.peek()) {
    case '#':
      lexer_.next();
      return SimpleSelector(IdSelector{TOVIN_TRY(parse_interned_identifier())});
    case '.':
      lexer_.next();
      return SimpleSelector(ClassSelector{TOVIN_TRY(parse_interned_identifier())});
    case '%':
      if (!allows_placeholder_) return error_at_span("Placeholder selectors aren't allowed here.");
      lexer_.next();
      return SimpleSelector(PlaceholderSelector{TOVIN_TRY(parse_interned_identifier())});
    case '&': {
      // Granted overrides the parser's setting, Default follows it, and Refused fails even when
      // allows_parent_ is true.
      bool allowed = permission == ParentPermission::Granted ||
                     (permission == ParentPermission::Default && allows_parent_);
      if (!allowed) return error_at_span("Parent selectors aren't allowed here.");
      lexer_.next();
      // The suffix continues a name, so it is read as an identifier body and not as a whole
      // identifier: "&-item" holds the suffix "-item", and a bare "&" holds none.
      if (!looking_at_identifier_body()) return SimpleSelector(ParentSelector{});
      std::string suffix;
      TOVIN_TRY(identifier_body(suffix));
      return SimpleSelector(ParentSelector{InternedString::intern(std::move(suffix))});
    }
    case '*':
      lexer_.next();
      // "*" alone has no namespace, which is kept distinct from "*|*", whose namespace is the
      // asterisk. With a name after the bar, as in "*|a", the result is a type selector.
      if (!scan_char('|')) return SimpleSelector(UniversalSelector{Namespace::none()});
      if (scan_char('*')) return SimpleSelector(UniversalSelector{Namespace::asterisk()});
      return SimpleSelector(
          TypeSelector{QualifiedName{TOVIN_TRY(parse_interned_identifier()), Namespace::asterisk()}});
    case '|':
      lexer_.next();
      // A leading bar gives the empty namespace, not an absent one, so "|a" and "a" stay different
      // selectors.
      if (scan_char('*')) return SimpleSelector(UniversalSelector{Namespace::empty()});
      return SimpleSelector(
          TypeSelector{QualifiedName{TOVIN_TRY(parse_interned_identifier()), Namespace::empty()}});
    case '[':
      return parse_attribute_selector();
    default:
      break;
  }
  // Whether this name is an element or a namespace is known only once a "|" is looked for: "a" is
  // a type, "svg|a" puts svg in the namespace, and "svg|*" is universal.
  InternedString first = TOVIN_TRY(parse_interned_identifier());
  if (!scan_char('|')) return SimpleSelector(TypeSelector{QualifiedName{first, Namespace::none()}});
  if (scan_char('*')) return SimpleSelector(UniversalSelector{Namespace::other(first)});
  InternedString ident = TOVIN_TRY(parse_interned_identifier());
  return SimpleSelector(TypeSelector{QualifiedName{ident, Namespace::other(first)}});
}

Result<SimpleSelector> SelectorParser::parse_attribute_selector() {
  TOVIN_TRY(expect_char('['));
  // Taken after the "[", so the attribute's span leaves that bracket out and takes in the closing
  // "]".
  uint32_t start = lexer_.cursor();
  whitespace_without_comments();

  QualifiedName name;
  if (scan_char('*')) {
    // An asterisk can only be a namespace here, so "[*|href]" is read and "[*]" fails.
    TOVIN_TRY(expect_char('|'));
    name = {TOVIN_TRY(parse_interned_identifier()), Namespace::asterisk()};
  } else {
    if (lexer_.at_end()) return error_here("expected more input.");
    InternedString first = TOVIN_TRY(parse_interned_identifier());
    if (lexer_.next_is('|') && lexer_.peek_n(1) != '=') {
      // "ns|name"; a "|" before "=" belongs to the operator "|=".
      if (lexer_.peek_n(1) == kEndOfInput) {
        // Steps over the bar first so that the error is reported at the end of the text.
        lexer_.next();
        return error_here("expected more input.");
      }
      lexer_.next();
      name = {TOVIN_TRY(parse_interned_identifier()), Namespace::other(first)};
    } else {
      if (lexer_.at_end()) return error_here("expected more input.");
      name = {first, Namespace::none()};
    }
  }

  whitespace_without_comments();
  // A name alone, as in "[href]", tests for presence: the operator is Any, the value is empty and
  // there is no modifier.
  if (scan_char(']')) {
    return SimpleSelector(Rc<const Attribute>::make(name, std::string(), std::nullopt, AttributeOp::Any,
                                                    lexer_.span_from(start)));
  }
  if (lexer_.at_end()) return error_here("expected more input.");

  AttributeOp op;
  switch (lexer_.next()) {
    case '=':
      op = AttributeOp::Equals;
      break;
    case '~':
      op = AttributeOp::Include;
      break;
    case '|':
      op = AttributeOp::Dash;
      break;
    case '^':
      op = AttributeOp::Prefix;
      break;
    case '$':
      op = AttributeOp::Suffix;
      break;
    case '*':
      op = AttributeOp::Contains;
      break;
    default:
      return error_here("Expected \"]\".");
  }
  // "=" is complete once the switch has consumed it. The other five operators have two characters,
  // so for "~=" only the "~" is gone and the "=" must follow.
  if (op != AttributeOp::Equals) TOVIN_TRY(expect_char('='));

  whitespace_without_comments();
  std::string value;
  uint32_t c = lexer_.peek();
  // A value may be quoted or a bare identifier; both end up as the same plain string, so the
  // quotes are not recorded.
  if (c == '"' || c == '\'') {
    value = TOVIN_TRY(parse_plain_string());
  } else if (c == kEndOfInput) {
    return error_here("expected more input.");
  } else {
    value = TOVIN_TRY(parse_identifier());
  }

  whitespace_without_comments();
  std::optional<uint32_t> modifier;
  // Takes one letter of any kind, such as the "i" in "[type=a i]". A second letter is not consumed
  // and fails at the "]" check.
  if (is_ascii_letter(lexer_.peek())) {
    modifier = lexer_.next();
    whitespace_without_comments();
  }
  TOVIN_TRY(expect_char(']'));
  return SimpleSelector(Rc<const Attribute>::make(name, std::move(value), modifier, op, lexer_.span_from(start)));
}

Result<SimpleSelector> SelectorParser::parse_pseudo_selector() {
  PseudoHead head = TOVIN_TRY(parse_pseudo_head());
  if (!head.has_arguments) return SimpleSelector(Pseudo(head.name, head.is_class, !head.element, span_));

  std::optional<std::string> argument;
  std::optional<SelectorList> selector;
  // Only the choice of argument syntax uses the stripped name; the Pseudo keeps the full one, so
  // "-moz-any" is parsed like "any" and still written with its prefix.
  std::string_view base = strip_vendor_prefix(head.name.as_str());
  bool takes_selector =
      head.element ? is_selector_pseudo_element(base) : is_selector_pseudo_class(base);
  if (takes_selector) {
    selector = TOVIN_TRY(parse_nested_selector_list());
    TOVIN_TRY(whitespace());
  } else {
    PseudoArgument read = TOVIN_TRY(parse_pseudo_argument(head.element, base));
    argument = std::move(read.text);
    // Here both parts are set: ":nth-child(2n of .a)" gets the argument "2n of" and the selector
    // list ".a".
    if (read.selector_follows) selector = TOVIN_TRY(parse_nested_selector_list());
  }
  TOVIN_TRY(expect_char(')'));
  return SimpleSelector(
      Pseudo(head.name, head.is_class, !head.element, std::move(argument), std::move(selector), span_));
}

Result<SelectorParser::PseudoHead> SelectorParser::parse_pseudo_head() {
  TOVIN_TRY(expect_char(':'));
  PseudoHead head;
  head.element = scan_char(':');
  head.name = TOVIN_TRY(parse_interned_identifier());
  // The element flag records two colons, is_class what the pseudo is. ":before" therefore has both
  // false, while ":hover" is a class and "::before" an element.
  head.is_class = !head.element && !is_fake_pseudo_element(head.name.as_str());
  head.has_arguments = scan_char('(');
  if (head.has_arguments) TOVIN_TRY(whitespace());
  return head;
}

Result<SelectorParser::PseudoArgument> SelectorParser::parse_pseudo_argument(bool element, std::string_view base) {
  PseudoArgument read;
  if (element) {
    // An element's argument keeps its trailing whitespace, unlike the text of a pseudo-class
    // below.
    TOVIN_TRY(plain_declaration_value(read.text, /*comments_in_urls=*/false));
  } else if (base == "nth-child" || base == "nth-last-child") {
    read.text = TOVIN_TRY(parse_a_n_plus_b());
    TOVIN_TRY(whitespace());
    // "of" must be set apart from the An+B part by whitespace, which the previous character shows.
    // In "2n )" the whitespace is there but the ")" ends the argument.
    if (is_whitespace(lexer_.peek_previous()) && !lexer_.next_is(')')) {
      TOVIN_TRY(expect_identifier("of"));
      read.text += " of";
      TOVIN_TRY(whitespace());
      read.selector_follows = true;
    }
  } else {
    TOVIN_TRY(plain_declaration_value(read.text, /*comments_in_urls=*/false));
    read.text.resize(trimmed_end_of_unicode_whitespace(read.text));
  }
  return read;
}

Result<SelectorList> SelectorParser::parse_nested_selector_list() {
  // Checked before counting, so depth_ runs from 0 to 255 on entry: 256 levels are read and the
  // next one fails.
  if (depth_ >= kMaxNestingDepth) return error_here("Nesting too deep.");
  ++depth_;
  // The result is held instead of returned at once, so that depth_ is restored on failure too.
  // Sibling pseudos then start from the same depth.
  Result<SelectorList> list = parse_selector_list();
  --depth_;
  return list;
}

}  // namespace tovin
