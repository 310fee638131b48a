/*
 * Parses an input with a fresh lexer and parser and reduces the outcome to one string that a test
 * compares with its expectation. run_parse sets up the parser and hands it to a callback, which
 * parses and returns text; run_parse then appends an error's position, or the unread input and a
 * leftover nesting depth. The show overloads call each other recursively over expressions,
 * interpolations and argument lists to make that text. check_cases sends a table of inputs down
 * the same path.
 */
#include "support/expression_parser_support.h"

#include <gtest/gtest.h>

#include "error/sass_error.h"
#include "value/fuzzy_float.h"

namespace tovin::test {
namespace {

// Each element brings its own leading space, so the result can follow the separator's name
// directly and an empty list adds nothing: "(comma 1 2)" against "(comma)".
std::string show_list(const ArenaList<Located<AstExpr>>& elems) {
  std::string out;
  for (const auto& e : elems) {
    out += ' ';
    out += show(e.node);
  }
  return out;
}

std::string show_number(double v) { return FuzzyFloat::to_text(v, false); }

}  // namespace

std::string show(const Interpolation& i) {
  std::string out;
  for (const InterpolationPart& part : i.contents) {
    if (std::optional<std::string_view> text = part.as_string()) {
      out += *text;
    } else {
      // Expression parts keep a #{...} wrapper, so that they can't be taken for the plain text
      // around them.
      out += "#{" + show(part.as_expr()->node) + "}";
    }
  }
  return out;
}

// The groups come in a fixed order, whatever the source had: positional, named, rest, keyword
// rest, as in "(1, $b: 2, $r..., $k...)". No arguments give "()".
std::string show(const ArgumentInvocation& a) {
  std::vector<std::string> parts;
  for (const AstExpr& e : a.positional) parts.push_back(show(e));
  for (const auto& [name, value] : a.named) parts.push_back("$" + std::string(name.as_str()) + ": " + show(value));
  if (a.rest) parts.push_back(show(*a.rest) + "...");
  if (a.keyword_rest) parts.push_back(show(*a.keyword_rest) + "...");
  std::string out = "(";
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) out += ", ";
    out += parts[i];
  }
  return out + ")";
}

std::string show(const AstExpr& e) {
  switch (e.kind()) {
    case AstExpr::Kind::BinaryOp: {
      const auto& b = e.get<BinaryOpExpr>();
      // The flag hides the operator's own symbol: operands 10 and 2 show as "(slash 10 2)" when it
      // is set, and under the symbol of b.op otherwise.
      std::string op = b.allows_slash ? "slash" : std::string(binary_op_symbol(b.op));
      return "(" + op + " " + show(b.lhs) + " " + show(b.rhs) + ")";
    }
    case AstExpr::Kind::True:
      return "#true";
    case AstExpr::Kind::False:
      return "#false";
    case AstExpr::Kind::Calculation: {
      const auto& c = e.get<CalculationExpr>();
      std::string out = std::string(calculation_name_text(c.name)) + "{";
      for (size_t i = 0; i < c.args.size(); ++i) {
        if (i) out += ", ";
        out += show(c.args[i]);
      }
      return out + "}";
    }
    case AstExpr::Kind::Color: {
      const ColorLiteral& c = e.get<ColorLiteral>();
      return "color(" + show_number(c.red) + " " + show_number(c.green) + " " + show_number(c.blue) + " " +
             show_number(c.alpha()) + " '" + std::string(c.text) + "')";
    }
    case AstExpr::Kind::FunctionCall: {
      const auto& f = e.get<FunctionCallExpr>();
      std::string out;
      if (f.namespace_) out += std::string(f.namespace_->node.as_str()) + ".";
      return out + std::string(f.name.as_str()) + show(*f.arguments);
    }
    case AstExpr::Kind::If:
      return "if" + show(e.get<Ternary>().args);
    case AstExpr::Kind::InterpolatedFunction: {
      const auto& f = e.get<InterpolatedFunction>();
      return "css:" + show(f.name) + show(f.arguments);
    }
    case AstExpr::Kind::List: {
      const auto& l = e.get<ListExpr>();
      // A separator other than these three shows as "undecided". Brackets go round the separator's
      // name, not the elements: a bracketed comma list of 1 and 2 is "([comma] 1 2)".
      std::string sep = l.separator == ListSeparator::Space   ? "space"
                        : l.separator == ListSeparator::Comma ? "comma"
                        : l.separator == ListSeparator::Slash ? "slash-list"
                                                              : "undecided";
      if (l.brackets == Brackets::Bracketed) sep = "[" + sep + "]";
      return "(" + sep + show_list(l.elems) + ")";
    }
    case AstExpr::Kind::Map: {
      std::string out = "(map";
      for (const auto& [k, v] : e.get<AstSassMap>().entries) out += " " + show(k.node) + ": " + show(v);
      return out + ")";
    }
    case AstExpr::Kind::Null:
      return "#null";
    case AstExpr::Kind::Number: {
      const auto& n = e.get<NumberExpr>();
      return show_number(n.n.value) + n.unit.text();
    }
    case AstExpr::Kind::Paren:
      // Parentheses keep a node of their own, so "(a)" and "a" give different texts.
      return "(paren " + show(e.get<ParenExpr>().inner) + ")";
    case AstExpr::Kind::ParentSelector:
      return "&";
    case AstExpr::Kind::String: {
      const auto& s = e.get<StringLiteral>().value;
      if (s.quotes == QuoteKind::Quoted) return "\"" + show(s.text) + "\"";
      return show(s.text);
    }
    case AstExpr::Kind::Supports:
      return "supports";
    case AstExpr::Kind::UnaryOp: {
      const auto& u = e.get<UnaryOpExpr>();
      // Indexed by the operator's enum value, so the names must stand in the enum's order, and a
      // new operator needs an entry here too.
      static const char* names[] = {"plus", "neg", "udiv", "not"};
      return std::string("(") + names[static_cast<int>(u.op)] + " " + show(u.operand) + ")";
    }
    case AstExpr::Kind::Variable: {
      const auto& v = e.get<VariableExpr>();
      std::string out;
      if (v.namespace_) out += std::string(v.namespace_->node.as_str()) + ".";
      return out + "$" + std::string(v.name.node.as_str());
    }
  }
  return "?";
}

// The map, the file and the parser live only for this call, so whatever a test needs from the tree
// must be in the string that fn returns.
std::string run_parse(InputSyntax syntax, const std::string& input, ParseFn fn) {
  SourceMap map;
  SourceFilePtr file = map.add_file("test", input);
  Result<Lexer> lexer = Lexer::from_file(*file);
  if (!lexer.ok()) return "lexer error";
  ValueParser parser(std::move(lexer).take_value(), syntax);
  Result<std::string> r = fn(parser);
  if (!r.ok()) {
    // A failure returns from this branch, before the checks for unread input and nesting depth, so
    // an error's text never carries those suffixes.
    const SassError& error = r.error();
    std::string out = "error: " + std::string(error.message());
    SourceLocation loc;
    if (error.span() && map.locate(*error.span(), loc)) {
      // The located line and column count from zero, so the input's first character shows as 1:1.
      // An error without a span, or with one the map can't place, shows its message alone.
      out += " @ " + std::to_string(loc.begin_line + 1) + ":" + std::to_string(loc.begin_column + 1);
    }
    return out;
  }
  std::string out = std::move(r).take_value();
  const Lexer& lx = parser.lexer();
  if (!lx.at_end()) {
    // The unread rest, as text.
    out += " | ";
    out += lx.text().substr(lx.cursor());
  }
  // A depth other than zero after a success becomes part of the outcome, so a parser that fails to
  // unwind its nesting breaks the comparison even when the value is right.
  if (parser.nesting_depth() != 0) out += " (depth left at " + std::to_string(parser.nesting_depth()) + ")";
  return out;
}

std::string parse_expr(InputSyntax syntax, const std::string& input) {
  return run_parse(syntax, input, [](ValueParser& p) -> Result<std::string> {
    Located<AstExpr> e = TOVIN_TRY(p.parse_expression());
    return show(e.node);
  });
}

void check_cases(const std::vector<ExprCase>& cases, ParseFn fn) {
  for (const ExprCase& c : cases) {
    std::string name;
    debug_quoted(name, c.input);
    // Names the input in the report of a failed comparison; EXPECT_EQ then lets the remaining
    // cases run.
    SCOPED_TRACE(name);
    EXPECT_EQ(run_parse(c.syntax, c.input, fn), c.expected);
  }
}

}  // namespace tovin::test
