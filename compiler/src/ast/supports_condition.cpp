/*
 * Handles assignment, destruction and debug output of supports conditions. Nested conditions are
 * released by the destructor, and move assignment relies on it to dispose of the value being
 * replaced.
 */
#include "ast/supports_condition.h"

#include "ast/debug_fields.h"
#include "ast/node_release.h"

namespace tovin {

AstSupportsCondition& AstSupportsCondition::operator=(const AstSupportsCondition& other) {
  // The copy is made in full before this object changes, so an exception while copying leaves the
  // old condition intact.
  if (this != &other) *this = AstSupportsCondition(other);
  return *this;
}

AstSupportsCondition& AstSupportsCondition::operator=(AstSupportsCondition&& other) noexcept {
  if (this != &other) {
    // The previous value lives in old until the block ends, so its nested conditions are released
    // only after the new value has been read from other.
    AstSupportsCondition old(std::move(*this));
    value = std::move(other.value);
  }
  return *this;
}

AstSupportsCondition::~AstSupportsCondition() {
  // Only negations and operations hold nested conditions; the other kinds need no release step
  // here.
  if (auto* n = std::get_if<SupportsNegation>(&value)) {
    release_node(std::move(n->condition));
  } else if (auto* o = std::get_if<SupportsOperation>(&value)) {
    release_node(std::move(o->left));
    release_node(std::move(o->right));
  }
}

void AstSupportsCondition::write_debug(std::string& out) const {
  // kind() must agree with the alternative held in value, since std::get throws on a mismatch.
  switch (kind()) {
    case Kind::Anything:
      debug::Record(out, "Anything").field("contents", std::get<SupportsAnything>(value).contents).finish();
      break;
    case Kind::Declaration: {
      const auto& d = std::get<SupportsDeclaration>(value);
      debug::Record(out, "Declaration").field("name", d.name).field("value", d.value).finish();
      break;
    }
    case Kind::Function: {
      const auto& f = std::get<SupportsFunction>(value);
      debug::Record(out, "Function").field("name", f.name).field("args", f.args).finish();
      break;
    }
    case Kind::Interpolation:
      debug::Tuple(out, "Interpolation").field(std::get<SupportsInterpolation>(value).expr).finish();
      break;
    case Kind::Negation:
      debug::Tuple(out, "Negation").field(std::get<SupportsNegation>(value).condition).finish();
      break;
    case Kind::Operation: {
      const auto& o = std::get<SupportsOperation>(value);
      debug::Record(out, "Operation")
          .field("left", o.left)
          .field("operator", o.operator_)
          .field("right", o.right)
          .finish();
      break;
    }
  }
}

}  // namespace tovin
