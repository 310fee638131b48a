#include "value/function.h"

#include "utils/debug_text.h"

namespace tovin {

SassFunction SassFunction::builtin(Identifier name, Builtin fn) {
  SassFunction f;
  f.name = name;
  f.kind_data.emplace<0>(std::move(fn));
  return f;
}

SassFunction SassFunction::user_defined(Identifier name, UserDefined fn) {
  SassFunction f;
  f.name = name;
  f.kind_data.emplace<1>(std::move(fn));
  return f;
}

SassFunction SassFunction::plain(Identifier name) {
  SassFunction f;
  f.name = name;
  f.kind_data.emplace<2>();
  return f;
}

bool SassFunction::equals(const SassFunction& other) const {
  if (this == &other) return true;
  if (kind() != other.kind() || name != other.name) return false;
  switch (kind()) {
    case Kind::Builtin:
      return as_builtin().id == other.as_builtin().id;
    case Kind::UserDefined: {
      const UserDefined& a = as_user_defined();
      const UserDefined& b = other.as_user_defined();
      return (a.decl && a.decl == b.decl) || (a.decl_name == b.decl_name && a.decl_span == b.decl_span);
    }
    case Kind::Plain:
      return true;
  }
  return false;
}

void SassFunction::write_debug(std::string& out) const {
  out += "SassFunction { name: ";
  name.write_debug(out);
  out += ", kind: ";
  switch (kind()) {
    case Kind::Builtin: out += "Builtin"; break;
    case Kind::UserDefined: out += "UserDefined"; break;
    case Kind::Plain: out += "Plain"; break;
  }
  out += " }";
}

}  // namespace tovin
