/*
 * Hashes, ranks and prints a simple selector by switching on its kind, which is the index of the
 * variant alternative it holds. Pseudos, attributes, namespaces and qualified names do their own
 * part of the work; kinds with only a name are handled here. Output has two forms: the CSS text,
 * which fails for a parent selector, and a debug form, which can show every kind. Nothing here
 * changes the selector.
 */
#include "selector/simple.h"

#include "error/sass_error.h"
#include "selector/selector_hash.h"
#include "utils/debug_text.h"

namespace tovin {

// Compounds hold many of these and the extension steps copy them freely.
static_assert(sizeof(SimpleSelector) <= 32);

void SimpleSelector::hash(SelectorHasher& hasher) const {
  // Feeding the kind first separates selectors that share a name, such as ".a" and "#a", whose
  // name keys are equal.
  hasher.add(data_.index());
  switch (kind()) {
    case Kind::Universal:
      as_universal().ns.hash(hasher);
      return;
    case Kind::Pseudo:
      as_pseudo().hash(hasher);
      return;
    case Kind::Type:
      as_type().name.hash(hasher);
      return;
    case Kind::Placeholder:
      hasher.add(as_placeholder().name.key());
      return;
    case Kind::Parent: {
      const auto& suffix = as_parent().suffix;
      // The flag keeps a bare "&" apart from "&" with a suffix, and a key follows only when there
      // is one.
      hasher.add(suffix.has_value());
      if (suffix) hasher.add(suffix->key());
      return;
    }
    case Kind::Id:
      hasher.add(as_id().name.key());
      return;
    case Kind::Class:
      hasher.add(as_class().name.key());
      return;
    case Kind::Attribute:
      as_attribute().hash(hasher);
      return;
  }
}

Specificity SimpleSelector::specificity() const {
  // The two bounds are equal for every kind but a pseudo, which works out its own. Placeholders
  // and "&" count as a class, so each gives 1000 for both.
  switch (kind()) {
    case Kind::Universal:
      return {0, 0};
    case Kind::Type:
      return {Specificity::kType, Specificity::kType};
    case Kind::Class:
    case Kind::Attribute:
    case Kind::Placeholder:
    case Kind::Parent:
      return {Specificity::kClass, Specificity::kClass};
    case Kind::Id:
      return {Specificity::kId, Specificity::kId};
    case Kind::Pseudo:
      return as_pseudo().specificity();
  }
  return {0, 0};
}

bool SimpleSelector::is_unique() const {
  if (kind() == Kind::Id) return true;
  const Pseudo* pseudo = if_pseudo();
  // Going by is_class and not by the colons makes ":before" unique just as "::before" is.
  return pseudo && !pseudo->is_class;
}

Status SimpleSelector::write(std::string& out, SourceSpan error_span) const {
  switch (kind()) {
    case Kind::Universal:
      // The namespace goes first because it is the prefix of the asterisk, as in "svg|*".
      as_universal().ns.write(out);
      out += '*';
      return ok_status();
    case Kind::Pseudo:
      // The status is passed on because writing a pseudo can fail; error_span is not handed down
      // to it.
      return as_pseudo().write(out);
    case Kind::Type:
      as_type().name.write(out);
      return ok_status();
    case Kind::Placeholder:
      out += '%';
      out += as_placeholder().name.as_str();
      return ok_status();
    case Kind::Parent:
      // Nothing has been appended when this fails, and this is the one case that uses error_span.
      return SassError::from_text(
          "internal error: entered unreachable code: It should not be possible to format `&`.",
          error_span);
    case Kind::Id:
      out += '#';
      out += as_id().name.as_str();
      return ok_status();
    case Kind::Class:
      out += '.';
      out += as_class().name.as_str();
      return ok_status();
    case Kind::Attribute:
      as_attribute().write(out);
      return ok_status();
  }
  return ok_status();
}

Result<std::string> SimpleSelector::to_text(SourceSpan error_span) const {
  std::string out;
  // On failure the partly written text is dropped and only the error is returned.
  TOVIN_TRY(write(out, error_span));
  return out;
}

void SimpleSelector::write_debug(std::string& out) const {
  // Shared by the kinds that hold just a name: ".a" comes out as Class("a"), without its CSS
  // marker.
  auto name = [&](std::string_view variant, InternedString text) {
    out += variant;
    out += '(';
    debug_quoted(out, text.as_str());
    out += ')';
  };
  switch (kind()) {
    case Kind::Universal:
      out += "Universal(";
      as_universal().ns.write_debug(out);
      out += ')';
      return;
    case Kind::Pseudo:
      out += "Pseudo(";
      as_pseudo().write_debug(out);
      out += ')';
      return;
    case Kind::Type:
      out += "Type(";
      as_type().name.write_debug(out);
      out += ')';
      return;
    case Kind::Placeholder:
      name("Placeholder", as_placeholder().name);
      return;
    case Kind::Parent:
      // Unlike write, this accepts a parent selector, so unresolved selectors can be inspected.
      if (const auto& suffix = as_parent().suffix) {
        out += "Parent(Some(";
        debug_quoted(out, suffix->as_str());
        out += "))";
      } else {
        out += "Parent(None)";
      }
      return;
    case Kind::Id:
      name("Id", as_id().name);
      return;
    case Kind::Class:
      name("Class", as_class().name);
      return;
    case Kind::Attribute:
      out += "Attribute(";
      as_attribute().write_debug(out);
      out += ')';
      return;
  }
}

}  // namespace tovin
