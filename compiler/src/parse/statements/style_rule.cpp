// Style rules, and the statement-level choice between a style rule and a namespaced
// variable declaration.
//
// Two lean paths (shortcuts), while lean_paths_allowed() holds (lean_paths_ from
// shortcuts_on() or the tests' set_lean_paths(), and no speculative operand read under way),
// outside the indented syntax: a plain name followed by plain selector text is a style rule's
// selector of one part, taken from its bytes beside the reading of
// parse_variable_declaration_or_interpolation() and parse_style_rule(); and plain selector
// text in parse_style_rule() is taken from its bytes beside almost_any_value_into(). Where
// plain_selector_end() finds the text not plain, nothing is consumed and the full readers
// read it. Compared by compiler/tests/parse/lean_paths_test.cpp
// (SelectorsMatchTheFullReaders), fuzz/lean_parse_fuzz.cpp and the differential test
// (compiler/tests/differential/).
#include <string>
#include <string_view>
#include <utility>

#include "parse/lean_scan.h"
#include "parse/stylesheet_parser.h"

namespace tovin {

Result<AstStmt> StylesheetParser::parse_variable_declaration_or_style_rule() {
  // Outside style rules, mixins, content blocks and unknown at-rules no declaration can
  // stand, so "a: b" is the start of a selector.
  if (is_plain_css()) return parse_style_rule();
  if (is_indented() && scan_char('\\')) return parse_style_rule();
  if (!looking_at_identifier()) return parse_style_rule();

  uint32_t start = lexer_.cursor();
  if (lean_paths_allowed() && !is_indented()) {
    // A plain name and plain selector text after it: one part, as the full readers join them.
    const std::string_view text = lexer_.text();
    const uint32_t name_end = plain_identifier_end(text, start);
    if (name_end != start && text.substr(name_end, 2) != ".$") {
      const uint32_t end = name_end < text.size() && text[name_end] == '{' ? name_end : plain_selector_end(text, name_end);
      if (end != name_end || (name_end < text.size() && text[name_end] == '{')) {
        flags_.clear(ParserFlags::kUseAllowed);
        Interpolation selector = plain_source_text(text.substr(start, end - start));
        lexer_.set_cursor(end);
        return finish_style_rule(selector, start);
      }
    }
  }
  VariableDeclOrInterpolation read = TOVIN_TRY(parse_variable_declaration_or_interpolation());
  if (const AstStmt* statement = read.statement()) return *statement;
  return parse_style_rule(read.interpolation(), start);
}

Result<StylesheetParser::VariableDeclOrInterpolation> StylesheetParser::parse_variable_declaration_or_interpolation() {
  if (!looking_at_identifier()) return VariableDeclOrInterpolation(TOVIN_TRY(parse_interpolated_identifier()));

  uint32_t start = lexer_.cursor();
  std::string spelled;
  const std::string_view identifier = TOVIN_TRY(parse_identifier_text(spelled));
  if (next_matches(".$")) {
    SourceSpan namespace_span = lexer_.span_from(start);
    TOVIN_TRY(expect_char('.'));
    return VariableDeclOrInterpolation(TOVIN_TRY(
        parse_variable_declaration(Located<Identifier>{name_of(identifier), namespace_span}, start)));
  }

  InterpolationBuffer name = new_buffer();
  name.add_string(identifier);
  if (looking_at_interpolated_identifier_body()) name.add_interpolation(TOVIN_TRY(parse_interpolated_identifier()));
  return VariableDeclOrInterpolation(name.finish());
}

Result<AstStmt> StylesheetParser::parse_style_rule(std::optional<Interpolation> buffer, std::optional<uint32_t> start_at) {
  uint32_t start = start_at.value_or(lexer_.cursor());
  flags_.clear(ParserFlags::kUseAllowed);

  Interpolation selector;
  if (lean_paths_allowed() && !is_indented() && (!buffer || buffer->contents.empty())) {
    // Plain selector text is its bytes, one part.
    const uint32_t at = lexer_.cursor();
    const uint32_t end = plain_selector_end(lexer_.text(), at);
    if (end != at) {
      selector = plain_source_text(std::string_view(lexer_.text().data() + at, end - at));
      lexer_.set_cursor(end);
      return finish_style_rule(selector, start);
    }
  }
  {
    InterpolationBuffer text = new_buffer();
    if (is_indented()) {
      // A continuation keeps its own parts: the text read so far and the rest do not merge.
      if (buffer) text.add_interpolation(*buffer);
      text.add_interpolation(TOVIN_TRY(parse_style_rule_selector()));
    } else {
      // The selector is only ever read as one text, so the name read so far and the rest
      // join: a plain selector stays one part, which the evaluator reads where it lies.
      if (buffer) text.add_joined(*buffer);
      TOVIN_TRY(almost_any_value_into(text, false));
    }
    selector = text.finish();
  }
  if (selector.contents.empty()) return error_here("expected \"}\".");
  return finish_style_rule(selector, start);
}

Result<AstStmt> StylesheetParser::finish_style_rule(Interpolation selector, uint32_t start) {
  bool was_in_style_rule = flags_.in_style_rule();
  flags_.set(ParserFlags::kInStyleRule);
  SourceSpan selector_span = lexer_.span_from(start);
  // with_children(), without its result layer: every rule passes here.
  const uint32_t block_start = lexer_.cursor();
  uint32_t block_end = block_start;
  AstBody children = TOVIN_TRY(parse_children(&StylesheetParser::parse_statement, &block_end));
  const SourceSpan block_span = block_span_between(block_start, block_end);
  flags_.set(ParserFlags::kInStyleRule, was_in_style_rule);

  return stmt(AstRuleSet(arena(), selector, children, selector_span, selector_span.merge(block_span)));
}

Result<Interpolation> StylesheetParser::parse_style_rule_selector() {
  // A selector list goes on over several lines while each line but the last ends with ",".
  InterpolationBuffer selector = new_buffer();
  while (true) {
    selector.add_interpolation(TOVIN_TRY(almost_any_value(true)));
    selector.add_char('\n');
    std::string_view trailing = selector.trailing_plain_text();
    size_t end = trailing.find_last_not_of(" \t\n");
    bool ends_with_comma = end != std::string_view::npos && trailing[end] == ',';
    if (!ends_with_comma || !scan_char('\n')) return selector.finish();
  }
}

}  // namespace tovin
