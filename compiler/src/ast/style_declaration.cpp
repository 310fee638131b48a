// The packed forms of a declaration's record.
#include <cassert>
#include <cstring>

#include "ast/expr_records.h"
#include "ast/stmt_records.h"

namespace tovin {

// The expression kind shares one byte with the form, and value_expression() masks it back out.
// Five bits hold values up to 31, so a larger kind would spill into the form.
static_assert(static_cast<unsigned>(AstExpr::Kind::Variable) <= 0x1F, "an expression kind fits below the form bits");
#if defined(__x86_64__)
static_assert(sizeof(AstStyle) == 24 && alignof(AstStyle) == 4, "a declaration is six 4-byte words");
static_assert(sizeof(AstRuleSet) == 24 && alignof(AstRuleSet) == 4, "a style rule is six 4-byte words");
#endif

Interpolation AstStyle::name() const {
  if (form() == kApart) return apart().name;
  return Interpolation{InterpolationParts::single(InterpolationPart::text_in_place(plain_name_.as_str()))};
}

bool AstStyle::has_value() const {
  switch (form()) {
    case kNoValue: return false;
    case kApart: return apart().value.has_value();
    default: return true;
  }
}

// Rebuilds the expression handle from the packed tag and address. An empty result does not mean
// there is no value: for plain text has_value() is true and only plain_value() returns it.
OptionalExpr<Located<AstExpr>> AstStyle::value_expression() const {
  const TaggedRecord<uint8_t> value = value_.get();
  switch (form()) {
    case kExpression:
      return Located<AstExpr>{AstExpr(static_cast<AstExpr::Kind>(value.kind() & kExprKindMask), value.record()),
                              value_span_in_place()};
    case kApart: return apart().value;
    default: return std::nullopt;
  }
}

std::optional<std::string_view> AstStyle::plain_value() const {
  if (form() != kPlainValue) return std::nullopt;
  // Here the record address points at characters, and the length is kept separately.
  return std::string_view(static_cast<const char*>(value_.get().record()), value_length_);
}

SourceSpan AstStyle::value_span() const {
  switch (form()) {
    case kNoValue: return SourceSpan();
    case kApart: return apart().value ? apart().value->span : SourceSpan();
    default: return value_span_in_place();
  }
}

const AstBody& AstStyle::body() const {
  // Static, because the function returns a reference that must outlive the call.
  static constexpr AstBody kNoChildren;
  if (form() != kApart) return kNoChildren;
  return apart().body;
}

}  // namespace tovin
