/*
 * Makes function references, compares them and prints them for debugging, and runs the body of a
 * built-in. The three factories fill the name and one variant alternative, whose index is the kind
 * that equality and debug text switch on.
 */
#include "value/function.h"

#include "error/sass_error.h"
#include "utils/debug_text.h"
#include "value/argument_result.h"
#include "value/sass_value.h"

namespace tovin {

namespace {
// One thread runs the compiler; the counter is only ever read and bumped here.
uint64_t function_id_counter = 0;
}  // namespace

// Post-increment, so the first id handed out is 0 and the next is 1.
uint64_t FunctionIdCounter::next() { return function_id_counter++; }

Result<SassValue> BuiltinFn::operator()(ArgumentResult&& arguments, BuiltinContext& context) const {
  // A stateful body takes precedence, and its state is dereferenced unchecked, so state_ must be
  // set whenever stateful_ is.
  if (stateful_) return stateful_(*state_, std::move(arguments), context);
  if (plain_) return plain_(std::move(arguments), context);
  return SassError::from_text("Internal error: a function without a body was called.", arguments.span);
}

SassFunction SassFunction::builtin(Identifier name, Builtin fn) {
  SassFunction f;
  f.name = name;
  // The index must match the order of Kind, since kind() casts it: 0 reads back as Builtin.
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
  // Past this check both sides hold the same alternative, so the std::get calls below cannot
  // throw.
  if (kind() != other.kind() || name != other.name) return false;
  switch (kind()) {
    case Kind::Builtin:
      return as_builtin().id == other.as_builtin().id;
    case Kind::UserDefined: {
      const UserDefined& a = as_user_defined();
      const UserDefined& b = other.as_user_defined();
      // The closed-over environment plays no part: one declaration captured in two scopes compares
      // equal. Two null declarations do not match by pointer and fall to name and span.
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
