/*
 * Hashes and prints names with their namespace. A qualified name hands the namespace part to
 * Namespace, whose methods branch on its kind, and adds the identifier itself.
 */
#include "selector/qualified_name.h"

#include "selector/selector_hash.h"
#include "utils/debug_text.h"

namespace tovin {

void Namespace::hash(SelectorHasher& hasher) const {
  hasher.add(static_cast<uint64_t>(kind));
  // The prefix counts for Other alone, just as in equals, so equal namespaces hash alike.
  if (kind == Kind::Other) hasher.add(prefix.key());
}

void Namespace::write(std::string& out) const {
  switch (kind) {
    case Kind::Empty:
      out += '|';
      return;
    case Kind::Asterisk:
      out += "*|";
      return;
    case Kind::Other:
      out += prefix.as_str();
      out += '|';
      return;
    // Writing nothing here keeps "a" apart from "|a", which is the Empty kind.
    case Kind::None:
      return;
  }
}

void Namespace::write_debug(std::string& out) const {
  switch (kind) {
    case Kind::Empty:
      out += "Empty";
      return;
    case Kind::Asterisk:
      out += "Asterisk";
      return;
    case Kind::Other:
      out += "Other(";
      debug_quoted(out, prefix.as_str());
      out += ')';
      return;
    case Kind::None:
      out += "None";
      return;
  }
}

void QualifiedName::hash(SelectorHasher& hasher) const {
  hasher.add(ident.key());
  ns.hash(hasher);
}

void QualifiedName::write(std::string& out) const {
  // The namespace brings its own "|", so none is added between the two.
  ns.write(out);
  out += ident.as_str();
}

void QualifiedName::write_debug(std::string& out) const {
  out += "QualifiedName { ident: ";
  debug_quoted(out, ident.as_str());
  out += ", namespace: ";
  ns.write_debug(out);
  out += " }";
}

}  // namespace tovin
