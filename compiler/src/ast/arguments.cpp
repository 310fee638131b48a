/*
 * Writes call arguments and declared parameters as debug text, chaining the fields of each into a
 * debug::Record that finish() ends.
 */
#include "ast/arguments.h"

#include "ast/debug_fields.h"

namespace tovin {

void ArgumentInvocation::write_debug(std::string& out) const {
  debug::Record(out, "ArgumentInvocation")
      .field("positional", positional)
      .field("named", named)
      .field("rest", rest)
      .field("keyword_rest", keyword_rest)
      .field("span", span)
      .finish();
}

void Argument::write_debug(std::string& out) const {
  // The label has no underscore; the member needs one because default is a C++ keyword.
  debug::Record(out, "Argument").field("name", name).field("default", default_).finish();
}

void ArgumentDeclaration::write_debug(std::string& out) const {
  debug::Record(out, "ArgumentDeclaration").field("args", args).field("rest", rest).finish();
}

}  // namespace tovin
