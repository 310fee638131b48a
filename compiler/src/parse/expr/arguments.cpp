// Argument invocations: "(" positional, named, rest and keyword-rest arguments ")".
//
// parse_argument_invocation() asks the argument memo, which bounds work and is no shortcut
// (see argument_memo.h). Its reading has two lean paths (shortcuts), taken only where
// lean_values_allowed() holds (lean_paths_ from shortcuts_on() or the tests' set_lean_paths(),
// outside plain CSS, parentheses and speculative reads, below the nesting limit):
// try_lean_arguments() reads a whole list of plain positional arguments beside the loop of
// parse_argument_invocation_in(), and try_lean_argument() or try_lean_value(true) read one
// argument beside parse_expression_until_comma(); each gives none, with nothing consumed, for
// anything else. Compared by compiler/tests/parse/lean_paths_test.cpp
// (ArgumentsMatchTheFullReaders, CallsByNameMatchTheFullReaders), fuzz/lean_parse_fuzz.cpp and
// the differential test (compiler/tests/differential/).
#include <algorithm>
#include <string>
#include <utility>

#include "error/sass_error.h"
#include "parse/seen_names.h"
#include "parse/expr/value_parser.h"

namespace tovin {

Result<ArgumentInvocation> ValueParser::parse_argument_invocation(bool for_mixin, bool allow_empty_second_arg) {
  if (!argument_memo_.live()) return parse_argument_invocation_in(for_mixin, allow_empty_second_arg);
  const uint64_t key = ArgumentMemo::key(lexer_.cursor(), flags_, for_mixin, allow_empty_second_arg);
  if (const ArgumentMemo::Entry* known = argument_memo_.find(key, depth_, kMaxNestingDepth)) {
    // As the reading would: its end, its flags, its depth and its refusals for the readings
    // around it.
    lexer_.set_cursor(known->end);
    flags_ = known->flags_after;
    peak_depth_ = std::max(peak_depth_, depth_ + known->height);
    if (known->met_limit) ++nesting_refusals_;
    if (known->args) return *known->args;
    return SassError::from_message(known->error_message, known->error_span);
  }
  const uint32_t start_depth = depth_;
  const uint32_t outer_peak = std::exchange(peak_depth_, depth_);
  const uint32_t refusals_before = nesting_refusals_;
  Result<ArgumentInvocation> result = parse_argument_invocation_in(for_mixin, allow_empty_second_arg);
  ArgumentMemo::Entry entry;
  entry.height = peak_depth_ - start_depth;
  peak_depth_ = std::max(outer_peak, peak_depth_);
  if (result.ok()) {
    entry.args = result.value();
  } else {
    const SourceSpan* span = result.error().span();
    if (!span) return result;  // not a parse error: not remembered
    entry.error_message = std::string(result.error().message());
    entry.error_span = *span;
  }
  entry.end = lexer_.cursor();
  entry.flags_after = flags_;
  entry.depth = start_depth;
  entry.met_limit = nesting_refusals_ != refusals_before;
  argument_memo_.remember(key, std::move(entry));
  return result;
}

Result<ArgumentInvocation> ValueParser::parse_argument_invocation_in(bool for_mixin, bool allow_empty_second_arg) {
  ++readings_;
  if (std::optional<ArgumentInvocation> lean = try_lean_arguments(allow_empty_second_arg)) return *lean;
  const bool single_equals = !for_mixin;
  const uint32_t start = lexer_.cursor();
  TOVIN_TRY(expect_char('('));
  TOVIN_TRY(whitespace());

  ArgumentInvocation args;
  ScratchList<AstExpr> positional(scratch_.expressions);
  ScratchList<std::pair<Identifier, AstExpr>> named(scratch_.named_arguments);
  SeenNames seen;
  while (looking_at_expression()) {
    if (std::optional<Located<AstExpr>> lean = try_lean_argument()) {
      // A "," or ")" follows it: a positional argument, as the branches below take it.
      if (!named.empty()) {
        return SassError::from_text("Positional arguments must come before keyword arguments.", lean->span);
      }
      // The whitespace after it is read: the "," or ")" is next.
      positional.push_back(lean->node);
    } else {
      lean = try_lean_value(/*argument=*/true);
      if (!lean) {
        // The lean reading may have given up after reading calls nested in the argument. Read
        // again in full, their arguments are read lean only as single operands: a lean reading
        // of each that gave up would read what it nests again, at every level.
        const bool outer = std::exchange(lean_value_active_, true);
        Result<Located<AstExpr>> full = parse_expression_until_comma(single_equals);
        lean_value_active_ = outer;
        lean = TOVIN_TRY(std::move(full));
      }
      Located<AstExpr> expr = *lean;
      TOVIN_TRY(whitespace());

      const VariableExpr* variable = expr.node.get_if<VariableExpr>();
      if (variable && scan_char(':')) {
        TOVIN_TRY(whitespace());
        const Identifier name = variable->name.node;
        if (!seen.insert(name)) return SassError::from_text("Duplicate argument.", variable->name.span);
        Located<AstExpr> value = TOVIN_TRY(parse_expression_until_comma(single_equals));
        named.push_back({name, value.node});
      } else if (scan_char('.')) {
        TOVIN_TRY(expect_char('.'));
        TOVIN_TRY(expect_char('.'));
        if (!args.rest) {
          args.rest = expr.node;
        } else {
          // A keyword rest argument ends the list.
          args.keyword_rest = expr.node;
          TOVIN_TRY(whitespace());
          break;
        }
      } else if (!named.empty()) {
        return SassError::from_text("Positional arguments must come before keyword arguments.", expr.span);
      } else {
        positional.push_back(expr.node);
      }
      TOVIN_TRY(whitespace());
    }

    if (!scan_char(',')) break;
    TOVIN_TRY(whitespace());

    if (allow_empty_second_arg && positional.size() == 1 && named.empty() && !args.rest && lexer_.next_is(')')) {
      // var(--a,) keeps its empty fallback.
      positional.push_back(unquoted_string(Interpolation(), lexer_.current_span()));
      break;
    }
  }

  TOVIN_TRY(expect_char(')'));
  args.span = lexer_.span_from(start);
  args.positional = positional.finish(arena());
  args.named = named.finish(arena());
  return args;
}

std::optional<ArgumentInvocation> ValueParser::try_lean_arguments(bool allow_empty_second_arg) {
  // The checks of try_lean_argument(), which then hold for every argument.
  if (!lean_values_allowed() || !lexer_.next_is('(')) {
    return std::nullopt;
  }
  const uint32_t start = lexer_.cursor();
  const AttemptMark attempt = mark_attempt();
  const ParserFlags flags_before = flags_;
  ScratchList<AstExpr> positional(scratch_.expressions);
  auto give_up = [&]() -> std::optional<ArgumentInvocation> {
    drop_attempt(attempt);
    lexer_.set_cursor(start);
    flags_ = flags_before;
    return std::nullopt;
  };
  // A comment in the list is read by the full reader: the lean reading refuses a "/".
  skip_char_and_whitespace();
  while (!lexer_.next_is(')')) {
    bool stored = false;
    std::optional<Located<AstExpr>> argument = read_lean_argument(stored);
    if (!argument) return give_up();
    positional.push_back(argument->node);
    // The whitespace after it is read: a "," or the ")" is next.
    if (lexer_.next_is(')')) break;
    skip_char_and_whitespace();
    if (allow_empty_second_arg && positional.size() == 1 && lexer_.next_is(')')) {
      // The empty fallback of var(--a,) is the full reader's.
      return give_up();
    }
  }
  lexer_.next();
  ArgumentInvocation args;
  // From its "(" to its ")".
  args.span = lexer_.plain_span_between(start, lexer_.cursor());
  args.positional = positional.finish(arena());
  return args;
}

}  // namespace tovin
