// Debug texts of statements and of the stylesheet.
#include "ast/debug_fields.h"
#include "ast/expr_records.h"
#include "ast/stmt_records.h"
#include "ast/stylesheet.h"

namespace tovin {
namespace {

// Indexed by the numeric value of AstStmt::Kind, so the names must stay in the order of the
// enumerators: If is 0, Use is 22, Supports is 24.
constexpr std::string_view kKindNames[] = {
    "If",           "For",          "Return",        "RuleSet",      "Style",
    "Each",         "Media",        "Include",       "While",        "VariableDecl",
    "LoudComment",  "SilentComment", "FunctionDecl", "Mixin",        "ContentRule",
    "Warn",         "UnknownAtRule", "ErrorRule",    "Extend",       "AtRootRule",
    "Debug",        "ImportRule",   "Use",           "Forward",      "Supports",
};
// Relies on Supports being the last enumerator: 24 + 1 gives 25 names. A new kind belongs before
// Supports, or this line must name the new last one. The order of the names is not checked.
static_assert(std::size(kKindNames) == static_cast<size_t>(AstStmt::Kind::Supports) + 1);

// R must be the record type that StmtKindOf pairs with the statement's kind; the switch in
// AstStmt::write_debug is where that pairing is made for debug text.
template <class R>
void write_record(std::string& out, const AstStmt& stmt) {
  stmt.get<R>().write_debug(out);
}

// Keeps a clause that was not written (`None`) apart from one that was (`Some(..)` around the
// names).
void write_optional_set(std::string& out, const std::optional<IdentifierSet>& set) {
  if (!set) {
    out += "None";
    return;
  }
  out += "Some(";
  debug::write_set(out, *set);
  out += ')';
}

}  // namespace

void AstStmt::write_debug(std::string& out) const {
  // Valid for real statements only, whose kinds run from 0 to 24. The marker heads of an AstBody
  // use 0xFD to 0xFF, far past the table, and must not get here. Iterating a body keeps them out:
  // an empty body has size 0, and begin() of a longer one points at the stored statements, not at
  // the head.
  out += kKindNames[static_cast<size_t>(kind())];
  out += '(';
  // There is no default case, so a compiler can warn when a new kind lacks its line. Kind and
  // record names differ in places: Extend goes with AstExtendRule, Use with AstUseRule.
  switch (kind()) {
    case Kind::If: write_record<AstIf>(out, *this); break;
    case Kind::For: write_record<AstFor>(out, *this); break;
    case Kind::Return: write_record<AstReturn>(out, *this); break;
    case Kind::RuleSet: write_record<AstRuleSet>(out, *this); break;
    case Kind::Style: write_record<AstStyle>(out, *this); break;
    case Kind::Each: write_record<AstEach>(out, *this); break;
    case Kind::Media: write_record<AstMedia>(out, *this); break;
    case Kind::Include: write_record<AstInclude>(out, *this); break;
    case Kind::While: write_record<AstWhile>(out, *this); break;
    case Kind::VariableDecl: write_record<AstVariableDecl>(out, *this); break;
    case Kind::LoudComment: write_record<AstLoudComment>(out, *this); break;
    case Kind::SilentComment: write_record<AstSilentComment>(out, *this); break;
    case Kind::FunctionDecl: write_record<AstFunctionDecl>(out, *this); break;
    case Kind::Mixin: write_record<AstMixin>(out, *this); break;
    case Kind::ContentRule: write_record<AstContentRule>(out, *this); break;
    case Kind::Warn: write_record<AstWarn>(out, *this); break;
    case Kind::UnknownAtRule: write_record<AstUnknownAtRule>(out, *this); break;
    case Kind::ErrorRule: write_record<AstErrorRule>(out, *this); break;
    case Kind::Extend: write_record<AstExtendRule>(out, *this); break;
    case Kind::AtRootRule: write_record<AstAtRootRule>(out, *this); break;
    case Kind::Debug: write_record<AstDebugRule>(out, *this); break;
    case Kind::ImportRule: write_record<AstImportRule>(out, *this); break;
    case Kind::Use: write_record<AstUseRule>(out, *this); break;
    case Kind::Forward: write_record<AstForwardRule>(out, *this); break;
    case Kind::Supports: write_record<AstSupportsRule>(out, *this); break;
  }
  out += ')';
}

// Goes through the body's own range, so the storage form doesn't show: a single statement held in
// the head, a list in the arena and a list kept elsewhere all print the same way.
void AstBody::write_debug(std::string& out) const { debug::write_list(out, *this); }

void AstIfClause::write_debug(std::string& out) const {
  debug::Record(out, "AstIfClause").field("condition", condition).field("body", body).finish();
}

void AstIf::write_debug(std::string& out) const {
  debug::Record(out, "AstIf").field("if_clauses", if_clauses).field("else_clause", else_clause).finish();
}

// `is_exclusive` tells the two loop forms apart: `from 1 to 3` sets it and runs for 1 and 2, while
// `from 1 through 3` leaves it false and runs for 1, 2 and 3.
void AstFor::write_debug(std::string& out) const {
  debug::Record(out, "AstFor")
      .field("variable", variable)
      .field("from", from)
      .field("to", to)
      .field("is_exclusive", is_exclusive)
      .field("body", body)
      .finish();
}

void AstReturn::write_debug(std::string& out) const {
  debug::Record(out, "AstReturn").field("val", val).field("span", span).finish();
}

// Read through accessors because the record is packed. For a selector kept in place the span's end
// is computed from the text: `.foo` starting at 10 gives 10 to 14. A selector held apart brings
// its stored end instead. Both spans share one start.
void AstRuleSet::write_debug(std::string& out) const {
  debug::Record(out, "AstRuleSet")
      .field("selector", selector())
      .field("body", body())
      .field("selector_span", selector_span())
      .field("span", span())
      .finish();
}

void AstStyle::write_debug(std::string& out) const {
  // Empty both for a declaration without a value and for one whose value is kept as plain text;
  // the branch below tells these two apart.
  OptionalExpr<Located<AstExpr>> value = value_expression();
  // Declared outside the branch because `value` refers to it by address; it has to live until the
  // record below has been written.
  StringLiteral literal;
  // A plain-text value has no expression node, so one is made up for printing: in `display: block`
  // the text `block` becomes an unquoted string literal with a single text part. The output thus
  // doesn't depend on which form the record chose. The literal and the located expression around
  // it get the same span.
  if (std::optional<std::string_view> text = plain_value()) {
    literal = StringLiteral{StringExpr{Interpolation{InterpolationParts::single(InterpolationPart::text_in_place(*text))},
                                       QuoteKind::None},
                            value_span()};
    value = Located<AstExpr>{AstExpr::of(&literal), value_span()};
  }
  // name() and body() also hide the storage form, whether the parts are held in the record or in
  // its Apart.
  debug::Record(out, "AstStyle")
      .field("name", name())
      .field("value", value)
      .field("body", body())
      .field("span", span())
      .finish();
}

void AstEach::write_debug(std::string& out) const {
  debug::Record(out, "AstEach").field("variables", variables).field("list", list).field("body", body).finish();
}

void AstMedia::write_debug(std::string& out) const {
  debug::Record(out, "AstMedia")
      .field("query", query)
      .field("query_span", query_span)
      .field("body", body)
      .field("span", span)
      .finish();
}

void AstContentBlock::write_debug(std::string& out) const {
  debug::Record(out, "AstContentBlock").field("args", args).field("body", body).finish();
}

// `content` is a plain pointer that is null for an include without a block, so it gets a custom
// writer, which puts `None` or `Some(..)` straight into the output at this field's position.
void AstInclude::write_debug(std::string& out) const {
  debug::Record(out, "AstInclude")
      .field("namespace", namespace_)
      .field("name", name)
      .field("args", args)
      .custom("content",
              [this](std::string& o) {
                if (!content) {
                  o += "None";
                  return;
                }
                o += "Some(";
                content->write_debug(o);
                o += ')';
              })
      .field("span", span)
      .finish();
}

void AstWhile::write_debug(std::string& out) const {
  debug::Record(out, "AstWhile").field("condition", condition).field("body", body).finish();
}

// `updates_itself` is not printed: the constructor derives it from the name, value, namespace and
// guard, all of which are. The fields also come in a different order from the members, where
// `value` is first to keep the record small.
void AstVariableDecl::write_debug(std::string& out) const {
  debug::Record(out, "AstVariableDecl")
      .field("namespace", namespace_)
      .field("name", name)
      .field("value", value)
      .field("is_guarded", is_guarded)
      .field("is_global", is_global)
      .field("span", span)
      .finish();
}

// The text is an Interpolation, since a loud comment may contain `#{..}`; the silent comment below
// has only a view of fixed text.
void AstLoudComment::write_debug(std::string& out) const {
  debug::Record(out, "AstLoudComment").field("text", text).field("span", span).finish();
}

void AstSilentComment::write_debug(std::string& out) const {
  debug::Record(out, "AstSilentComment").field("text", text).field("span", span).finish();
}

void AstFunctionDecl::write_debug(std::string& out) const {
  debug::Record(out, "AstFunctionDecl").field("name", name).field("arguments", arguments).field("body", body).finish();
}

void AstMixin::write_debug(std::string& out) const {
  debug::Record(out, "AstMixin")
      .field("name", name)
      .field("args", args)
      .field("body", body)
      .field("has_content", has_content)
      .finish();
}

void AstContentRule::write_debug(std::string& out) const {
  debug::Record(out, "AstContentRule").field("args", args).finish();
}

void AstWarn::write_debug(std::string& out) const {
  debug::Record(out, "AstWarn").field("value", value).field("span", span).finish();
}

void AstUnknownAtRule::write_debug(std::string& out) const {
  debug::Record(out, "AstUnknownAtRule")
      .field("name", name)
      .field("value", value)
      .field("body", body)
      .field("span", span)
      .finish();
}

void AstErrorRule::write_debug(std::string& out) const {
  debug::Record(out, "AstErrorRule").field("value", value).field("span", span).finish();
}

void AstExtendRule::write_debug(std::string& out) const {
  debug::Record(out, "AstExtendRule").field("value", value).field("is_optional", is_optional).field("span", span).finish();
}

// An @at-root without a query has no `query` value; that case is left to the field writer.
void AstAtRootRule::write_debug(std::string& out) const {
  debug::Record(out, "AstAtRootRule").field("body", body).field("query", query).field("span", span).finish();
}

void AstDebugRule::write_debug(std::string& out) const {
  debug::Record(out, "AstDebugRule").field("value", value).field("span", span).finish();
}

void AstSassImport::write_debug(std::string& out) const {
  debug::Record(out, "AstSassImport").field("url", url).field("span", span).finish();
}

void AstPlainCssImport::write_debug(std::string& out) const {
  debug::Record(out, "AstPlainCssImport").field("url", url).field("modifiers", modifiers).field("span", span).finish();
}

// The tag `Sass` or `Plain` separates imports that load a stylesheet from those passed on as CSS.
// The else branch may dereference as_plain() because the kind has just these two values.
void AstImport::write_debug(std::string& out) const {
  if (const AstSassImport* s = as_sass()) {
    debug::Tuple(out, "Sass").field(*s).finish();
  } else {
    debug::Tuple(out, "Plain").field(*as_plain()).finish();
  }
}

void AstImportRule::write_debug(std::string& out) const {
  debug::Record(out, "AstImportRule").field("imports", imports).finish();
}

void ConfiguredVariable::write_debug(std::string& out) const {
  debug::Record(out, "ConfiguredVariable").field("name", name).field("expr", expr).field("is_guarded", is_guarded).finish();
}

void AstUseRule::write_debug(std::string& out) const {
  debug::Record(out, "AstUseRule")
      .field("url", url)
      .field("namespace", namespace_)
      .field("configuration", configuration)
      .field("span", span)
      .finish();
}

// The four name lists use a custom writer so that they print as sets within `Some(..)`, which
// field() is not asked to do here. The lambdas capture `this` to reach the members.
void AstForwardRule::write_debug(std::string& out) const {
  debug::Record(out, "AstForwardRule")
      .field("url", url)
      .custom("shown_mixins_and_functions", [this](std::string& o) { write_optional_set(o, shown_mixins_and_functions); })
      .custom("shown_variables", [this](std::string& o) { write_optional_set(o, shown_variables); })
      .custom("hidden_mixins_and_functions", [this](std::string& o) { write_optional_set(o, hidden_mixins_and_functions); })
      .custom("hidden_variables", [this](std::string& o) { write_optional_set(o, hidden_variables); })
      .field("prefix", prefix)
      .field("configuration", configuration)
      .field("span", span)
      .finish();
}

void AstSupportsRule::write_debug(std::string& out) const {
  debug::Record(out, "AstSupportsRule").field("condition", condition).field("body", body).field("span", span).finish();
}

// The outermost record of the debug text: the top-level statements come first, followed by the
// data that belongs to the stylesheet as a whole.
void Stylesheet::write_debug(std::string& out) const {
  debug::Record(out, "Stylesheet")
      .field("body", body)
      .field("url", url)
      .field("uses", uses)
      .field("forwards", forwards)
      .field("is_plain_css", is_plain_css)
      .finish();
}

}  // namespace tovin
