#pragma once
// Function references as values: built-in, user-defined or plain CSS.
#include <string>
#include <variant>

#include "interner/interner.h"
#include "source/source_span.h"
#include "utils/rc.h"
#include "value/callable.h"

namespace tovin {

struct AstFunctionDecl;  // the declaration a user-defined function keeps
class Environment;       // the scopes a user-defined function closes over

// A function reference: built-in, user-defined or plain CSS, with its name.
struct SassFunction : RcObject {
  enum class Kind : uint8_t { Builtin, UserDefined, Plain };

  struct UserDefined {
    // The declaration, in the syntax tree that `tree` keeps alive.
    const AstFunctionDecl* decl = nullptr;
    // The owner of the declaration's syntax tree: its stylesheet.
    Rc<const RcObject> tree;
    // The declaration's name and span: two declarations with the same name at the same span
    // are the same function even when parsed twice.
    Identifier decl_name;
    SourceSpan decl_span;
    // The environment the function closes over (an Rc-held record).
    Rc<Environment> env;
  };

  Identifier name;
  std::variant<Builtin, UserDefined, std::monostate> kind_data;

  static SassFunction builtin(Identifier name, Builtin fn);
  static SassFunction user_defined(Identifier name, UserDefined fn);
  static SassFunction plain(Identifier name);

  Kind kind() const { return static_cast<Kind>(kind_data.index()); }
  const Builtin& as_builtin() const { return std::get<0>(kind_data); }
  const UserDefined& as_user_defined() const { return std::get<1>(kind_data); }

  bool equals(const SassFunction& other) const;
  // record SassFunction with name and kind (the kind's name only).
  void write_debug(std::string& out) const;
};

}  // namespace tovin
