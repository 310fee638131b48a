/*
 * Builds statement handles from their records, manages the handles' lifetime and writes debug
 * text. Each constructor moves its record into one shared, read-only allocation held by the
 * variant `data`, so handles can share a record. Assignment lets the old content go through the
 * destructor, which passes it to release_node. For debug text, the variant's index picks the kind
 * name and the record then writes its own fields in the order of its field() calls.
 */
#include "ast/stmt.h"

#include "ast/debug_fields.h"
#include "ast/node_release.h"
#include "ast/stmt_records.h"

namespace tovin {
namespace {

// R is deduced from an rvalue, so it is the plain record type and names the variant alternative
// exactly. Passing an lvalue would deduce a reference type, which is no alternative, and would not
// compile; hence the std::move in each constructor.
template <class R>
AstStmt::Data shared_data(R&& record) {
  return AstStmt::Data(std::in_place_type<std::shared_ptr<const R>>, std::make_shared<R>(std::move(record)));
}

// Indexed by the variant's index, so the order must be that of the alternatives of AstStmt::Data:
// index 0 prints "If", index 5 "Each", index 18 "Extend". Some names are shorter than the record's
// type name.
constexpr std::string_view kKindNames[] = {
    "If",           "For",          "Return",        "RuleSet",      "Style",
    "Each",         "Media",        "Include",       "While",        "VariableDecl",
    "LoudComment",  "SilentComment", "FunctionDecl", "Mixin",        "ContentRule",
    "Warn",         "UnknownAtRule", "ErrorRule",    "Extend",       "AtRootRule",
    "Debug",        "ImportRule",   "Use",           "Forward",      "Supports",
};
// Compares the counts only. Two swapped names would still compile and label each other's
// statements, so a new alternative needs its name at the matching position.
static_assert(std::size(kKindNames) == std::variant_size_v<AstStmt::Data>);

// `None`, or `Some(..)` of the record behind a handle.
template <class T>
void write_optional_shared(std::string& out, const std::shared_ptr<const T>& p) {
  if (!p) {
    out += "None";
    return;
  }
  out += "Some(";
  p->write_debug(out);
  out += ')';
}

}  // namespace

// One constructor for each record type: overload resolution on the record picks the variant
// alternative, so no kind is passed that could disagree with the data. Records are taken by value,
// which lets a caller give one up with std::move.
AstStmt::AstStmt(AstIf record) : data(shared_data(std::move(record))) {}
AstStmt::AstStmt(AstFor record) : data(shared_data(std::move(record))) {}
AstStmt::AstStmt(AstReturn record) : data(shared_data(std::move(record))) {}
AstStmt::AstStmt(AstRuleSet record) : data(shared_data(std::move(record))) {}
AstStmt::AstStmt(AstStyle record) : data(shared_data(std::move(record))) {}
AstStmt::AstStmt(AstEach record) : data(shared_data(std::move(record))) {}
AstStmt::AstStmt(AstMedia record) : data(shared_data(std::move(record))) {}
AstStmt::AstStmt(AstInclude record) : data(shared_data(std::move(record))) {}
AstStmt::AstStmt(AstWhile record) : data(shared_data(std::move(record))) {}
AstStmt::AstStmt(AstVariableDecl record) : data(shared_data(std::move(record))) {}
AstStmt::AstStmt(AstLoudComment record) : data(shared_data(std::move(record))) {}
AstStmt::AstStmt(AstSilentComment record) : data(shared_data(std::move(record))) {}
AstStmt::AstStmt(AstFunctionDecl record) : data(shared_data(std::move(record))) {}
AstStmt::AstStmt(AstMixin record) : data(shared_data(std::move(record))) {}
AstStmt::AstStmt(AstContentRule record) : data(shared_data(std::move(record))) {}
AstStmt::AstStmt(AstWarn record) : data(shared_data(std::move(record))) {}
AstStmt::AstStmt(AstUnknownAtRule record) : data(shared_data(std::move(record))) {}
AstStmt::AstStmt(AstErrorRule record) : data(shared_data(std::move(record))) {}
AstStmt::AstStmt(AstExtendRule record) : data(shared_data(std::move(record))) {}
AstStmt::AstStmt(AstAtRootRule record) : data(shared_data(std::move(record))) {}
AstStmt::AstStmt(AstDebugRule record) : data(shared_data(std::move(record))) {}
AstStmt::AstStmt(AstImportRule record) : data(shared_data(std::move(record))) {}
AstStmt::AstStmt(AstUseRule record) : data(shared_data(std::move(record))) {}
AstStmt::AstStmt(AstForwardRule record) : data(shared_data(std::move(record))) {}
AstStmt::AstStmt(AstSupportsRule record) : data(shared_data(std::move(record))) {}

// Copies first, then uses the move assignment, so there is one path that releases the old content.
// The temporary also shares the new record before anything is released, which matters when `other`
// sits inside the tree this handle owns, as when a rule is replaced by a statement of its own
// body.
AstStmt& AstStmt::operator=(const AstStmt& other) {
  if (this != &other) *this = AstStmt(other);
  return *this;
}

AstStmt& AstStmt::operator=(AstStmt&& other) noexcept {
  if (this != &other) {
    // The old content moves into a local that is destroyed at the end of this block, after `data`
    // has taken the new value. If `other` is part of the old tree, it is therefore still alive
    // when it is read. The old record then leaves through the destructor, like that of any other
    // handle.
    AstStmt old(std::move(*this));
    data = std::move(other.data);
  }
  return *this;
}

AstStmt::~AstStmt() {
  // std::visit throws on a valueless variant, and an exception leaving a destructor ends the
  // program.
  if (data.valueless_by_exception()) return;
  // The visitor takes the record by non-const reference so that release_node receives the handle
  // itself as an rvalue, before the variant destroys its then remaining content.
  std::visit([](auto& record) { release_node(std::move(record)); }, data);
}

void AstStmt::write_debug(std::string& out) const {
  // A valueless variant has no index that fits the name table, so nothing at all is written for
  // it.
  if (data.valueless_by_exception()) return;
  out += kKindNames[data.index()];
  out += '(';
  std::visit(
      [&out](const auto& record) {
        // The pointer is empty once a statement has been moved from; such a statement prints its
        // kind with empty parentheses, as in `If()`.
        if (record) record->write_debug(out);
      },
      data);
  out += ')';
}

// A clause is no statement kind of its own and has no entry in kKindNames; its text appears only
// within that of the AstIf that lists it.
void AstIfClause::write_debug(std::string& out) const {
  debug::Record(out, "AstIfClause").field("condition", condition).field("body", body).finish();
}

void AstIf::write_debug(std::string& out) const {
  debug::Record(out, "AstIf").field("if_clauses", if_clauses).field("else_clause", else_clause).finish();
}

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

void AstRuleSet::write_debug(std::string& out) const {
  debug::Record(out, "AstRuleSet")
      .field("selector", selector)
      .field("body", body)
      .field("selector_span", selector_span)
      .field("span", span)
      .finish();
}

void AstStyle::write_debug(std::string& out) const {
  debug::Record(out, "AstStyle").field("name", name).field("value", value).field("body", body).field("span", span).finish();
}

// `variables` is a list because @each can unpack an element into several names, as in `@each $key,
// $value in $map`.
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

// Reached from AstInclude through write_optional_shared, not through AstStmt, so no kind name is
// put around it.
void AstContentBlock::write_debug(std::string& out) const {
  debug::Record(out, "AstContentBlock").field("args", args).field("body", body).finish();
}

void AstInclude::write_debug(std::string& out) const {
  // The record writer is named here, unlike in the neighbouring methods, because the chain of
  // fields is interrupted to prepare the text of `content`.
  debug::Record r(out, "AstInclude");
  // The label is "namespace"; the member carries an underscore because the bare word is a C++
  // keyword.
  r.field("namespace", namespace_).field("name", name).field("args", args);
  // Rendered into a string of its own, since `out` already holds the unfinished record and raw()
  // takes the complete text along with its label. An include without a block yields `None`.
  std::string content_text;
  write_optional_shared(content_text, content);
  r.raw("content", content_text).field("span", span).finish();
}

void AstWhile::write_debug(std::string& out) const {
  debug::Record(out, "AstWhile").field("condition", condition).field("body", body).finish();
}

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

// `value` and `body` are handed over as optionals, so the absent case is left to the field writer
// instead of being turned into an empty text here.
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

void AstImport::write_debug(std::string& out) const {
  if (const AstSassImport* s = as_sass()) {
    debug::Tuple(out, "Sass").field(*s).finish();
  } else {
    // as_plain() needs no null check: an import is either Sass or Plain, so a null as_sass() means
    // the other pointer is set.
    debug::Tuple(out, "Plain").field(*as_plain()).finish();
  }
}

void AstImportRule::write_debug(std::string& out) const {
  debug::Record(out, "AstImportRule").field("imports", imports).finish();
}

// An element of `configuration` in both AstUseRule and AstForwardRule; a change to this text shows
// in the output of both.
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

void AstForwardRule::write_debug(std::string& out) const {
  debug::Record(out, "AstForwardRule")
      .field("url", url)
      .field("shown_mixins_and_functions", shown_mixins_and_functions)
      .field("shown_variables", shown_variables)
      .field("hidden_mixins_and_functions", hidden_mixins_and_functions)
      .field("hidden_variables", hidden_variables)
      .field("prefix", prefix)
      .field("configuration", configuration)
      .field("span", span)
      .finish();
}

void AstSupportsRule::write_debug(std::string& out) const {
  debug::Record(out, "AstSupportsRule").field("condition", condition).field("body", body).field("span", span).finish();
}

}  // namespace tovin
