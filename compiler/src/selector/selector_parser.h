#pragma once
// The parser of evaluated selector text.
#include <cstdint>
#include <string>
#include <string_view>

#include "error/result.h"
#include "source/source_span.h"
#include "parse/base.h"
#include "selector/list.h"

namespace tovin {

// Reads evaluated selector text (a style rule's selector, an `@extend` target, a selector
// argument of a `sass:selector` function) into a SelectorList. SCSS whitespace and comments;
// no interpolation. Every list and pseudo it builds carries the span of the whole text, and
// errors about the selector as a whole are reported there.
//
// Selector pseudos nest (":is(:not(...))") and each level is read by recursion, so the depth
// is bounded by kMaxNestingDepth: deeper text fails with "Nesting too deep.".
class SelectorParser : public ParserBase {
 public:
  // The deepest nesting of selector pseudos in one text, as for the nesting of a stylesheet.
  // Resolving "&" may nest selectors further, up to what the writer accepts.
  static constexpr uint32_t kMaxNestingDepth = 256;

  // Whether a compound may begin with "&", and whether "%name" is accepted.
  SelectorParser(Lexer lexer, SourceSpan span, bool allows_parent, bool allows_placeholder)
      : ParserBase(std::move(lexer), InputSyntax::Scss),
        span_(span),
        allows_parent_(allows_parent),
        allows_placeholder_(allows_placeholder) {}

  // Complex selectors separated by commas; empty entries are skipped and a trailing comma is
  // allowed. Stops at the first character after a complex selector that is not ",".
  Result<SelectorList> parse_selector_list();
  // Compounds and combinators, kept as written (leading, trailing and repeated combinators).
  Result<ComplexSelector> parse_complex_selector(bool line_break);
  Result<CompoundSelector> parse_compound_selector();

  // Who may read "&": the parser's own setting, or nobody (every simple selector of a compound
  // after the first).
  enum class ParentPermission : uint8_t { Default, Granted, Refused };
  Result<SimpleSelector> parse_simple_selector(ParentPermission permission);

  // The An+B argument of ":nth-child" in a normalised form: whitespace removed, "n" in lower
  // case, "even" and "odd" as such.
  Result<std::string> parse_a_n_plus_b();

  SourceSpan span() const { return span_; }

 private:
  // Kept out of line: the recursion through pseudos runs past these, and their locals would
  // otherwise enlarge every frame of it.
  [[gnu::noinline]] Result<SimpleSelector> parse_non_pseudo_selector(ParentPermission permission);
  // An identifier, interned; a plain one straight from the source bytes.
  Result<InternedString> parse_interned_identifier();
  Result<SimpleSelector> parse_attribute_selector();
  Result<SimpleSelector> parse_pseudo_selector();

  // A pseudo up to its "(" and the whitespace after it, if it has one.
  struct PseudoHead {
    InternedString name;
    bool element = false;
    bool is_class = false;
    bool has_arguments = false;
  };
  [[gnu::noinline]] Result<PseudoHead> parse_pseudo_head();
  // The argument of a pseudo that is not a selector list; for nth-child with " of" appended
  // when a selector list follows.
  struct PseudoArgument {
    std::string text;
    bool selector_follows = false;
  };
  [[gnu::noinline]] Result<PseudoArgument> parse_pseudo_argument(bool element, std::string_view base);
  // After the "(" of a pseudo: its selector argument, one nesting level deeper.
  Result<SelectorList> parse_nested_selector_list();
  ErrorPtr error_at_span(std::string_view message) const;

  SourceSpan span_;
  bool allows_parent_;
  bool allows_placeholder_;
  uint32_t depth_ = 0;
};

// Parses the whole of `text`, whose source is `span`, as a selector list; text left after the
// list is "expected selector.". The evaluator passes both flags true for style rules (false in
// plain CSS), allows_parent false for `@extend` targets.
Result<SelectorList> parse_selector_from_string(std::string_view text, bool allows_parent, bool allows_placeholder,
                                                SourceSpan span);
// The same without the lean reading of plain texts: the parser proper, on every text.
Result<SelectorList> parse_selector_in_full(std::string_view text, bool allows_parent, bool allows_placeholder,
                                            SourceSpan span);

}  // namespace tovin
