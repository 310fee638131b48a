// The packed forms of a declaration's record.
#include <cassert>
#include <cstring>

#include "ast/expr_records.h"
#include "ast/stmt_records.h"

namespace tovin {

static_assert(static_cast<unsigned>(AstExpr::Kind::Variable) <= 0x1F, "an expression kind fits below the form bits");
#if defined(__x86_64__)
static_assert(sizeof(AstStyle) == 32 && alignof(AstStyle) == 4, "a declaration is four words, packed");
static_assert(sizeof(AstRuleSet) == 28 && alignof(AstRuleSet) == 4, "a style rule is seven 4-byte words");
#endif

Interpolation AstStyle::name() const {
  const InternedString key = plain_name();
  if (key.is_null()) {
    Interpolation name;
    std::memcpy(&name, name_, sizeof(name));
    return name;
  }
  return Interpolation{InterpolationParts::single(InterpolationPart::text_in_place(key.as_str()))};
}

InternedString AstStyle::plain_name() const {
  if (!(value_.get().kind() & kInternedName)) return InternedString();
  InternedString key;
  std::memcpy(&key, name_, sizeof(key));
  return key;
}

bool AstStyle::has_value() const {
  switch (form()) {
    case kNoValue: return false;
    case kWithBody: return static_cast<const WithBody*>(value_.get().record())->value.has_value();
    default: return true;
  }
}

OptionalExpr<Located<AstExpr>> AstStyle::value_expression() const {
  const TaggedRecord<uint8_t> value = value_.get();
  switch (form()) {
    case kExpression:
      return Located<AstExpr>{AstExpr(static_cast<AstExpr::Kind>(value.kind() & kExprKindMask), value.record()), value_span_};
    case kWithBody: return static_cast<const WithBody*>(value.record())->value;
    default: return std::nullopt;
  }
}

std::optional<std::string_view> AstStyle::plain_value() const {
  if (form() != kPlainValue) return std::nullopt;
  return std::string_view(static_cast<const char*>(value_.get().record()), value_span_.length());
}

const AstBody& AstStyle::body() const {
  static constexpr AstBody kNoChildren;
  if (form() != kWithBody) return kNoChildren;
  return static_cast<const WithBody*>(value_.get().record())->body;
}

}  // namespace tovin
