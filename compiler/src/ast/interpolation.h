#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "ast/expr.h"
#include "ast/located.h"

namespace tovin {

// One part of an interpolation: literal text, or an expression whose value is inserted as
// text when the interpolation is evaluated.
struct InterpolationPart {
  enum class Kind : uint8_t { String, Expr };

  InterpolationPart(std::string text) : value(std::in_place_index<0>, std::move(text)) {}
  InterpolationPart(Located<AstExpr> expr) : value(std::in_place_index<1>, std::move(expr)) {}

  Kind kind() const { return static_cast<Kind>(value.index()); }
  // The text of a String part, else null.
  const std::string* as_string() const { return std::get_if<0>(&value); }
  // The expression of an Expr part, else null.
  const Located<AstExpr>* as_expr() const { return std::get_if<1>(&value); }

  void write_debug(std::string& out) const;

  std::variant<std::string, Located<AstExpr>> value;
};

// Text with embedded expressions. It may be empty, and two text parts may stand next to each
// other.
struct Interpolation {
  std::vector<InterpolationPart> contents;

  // One text part.
  static Interpolation new_plain(std::string text);

  // Appends to the last part when it is text, else starts a new text part. A code point that
  // is not a Unicode scalar value is added as U+FFFD.
  void add_char(char32_t ch);
  void add_string(std::string_view text);
  // Moves every part of `other` to the end as it is; adjoining text parts are not merged.
  void add_interpolation(Interpolation other);

  // The text when there are no parts (the empty text) or exactly one text part; otherwise
  // none. The view lives as long as this interpolation is unchanged.
  std::optional<std::string_view> as_plain() const;
  // The text of the first part when it is text, else the empty text.
  std::string_view initial_plain_text() const;
  // The text of the last part when it is text, else the empty text.
  std::string_view trailing_plain_text() const;

  void write_debug(std::string& out) const;
};

// The interpolation is plain and its text is 3, 4, 6 or 8 hexadecimal digits.
bool is_hex_color_text(const Interpolation& interpolation);

}  // namespace tovin
