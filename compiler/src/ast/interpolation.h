#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ast/expr.h"
#include "ast/located.h"
#include "utils/arena.h"

namespace tovin {

// One part of an interpolation: literal text, or an expression whose value is inserted as
// text when the interpolation is evaluated. Both are views into the tree's arena (or static
// text), so a part is two words.
class InterpolationPart {
 public:
  enum class Kind : uint8_t { String, Expr };

  // The text must live as long as the tree: arena text or a literal.
  static InterpolationPart text(std::string_view text) {
    assert(text.size() <= UINT32_MAX);
    return InterpolationPart(text.data(), static_cast<uint32_t>(text.size()), Kind::String);
  }
  static InterpolationPart expr(const Located<AstExpr>* expr) { return InterpolationPart(expr, 0, Kind::Expr); }

  Kind kind() const { return kind_; }
  // The text of a String part, else none.
  std::optional<std::string_view> as_string() const {
    if (kind_ != Kind::String) return std::nullopt;
    return std::string_view(static_cast<const char*>(data_), size_);
  }
  // The expression of an Expr part, else null.
  const Located<AstExpr>* as_expr() const {
    return kind_ == Kind::Expr ? static_cast<const Located<AstExpr>*>(data_) : nullptr;
  }

  void write_debug(std::string& out) const;

 private:
  friend class InterpolationParts;
  InterpolationPart(const void* data, uint32_t size, Kind kind) : data_(data), size_(size), kind_(kind) {}

  const void* data_;
  uint32_t size_;
  Kind kind_;
};

// The parts of an interpolation in order. Most interpolations are one piece of text, so a single
// part is held in place; more parts are a list in the arena. Like an arena list, a view that is
// cheap to copy.
class InterpolationParts {
 public:
  InterpolationParts() : head_(nullptr, 0, kList) {}
  // Copies of the parts; a single part stays in place, more go into the arena.
  static InterpolationParts copy(Arena& arena, const InterpolationPart* parts, size_t n);
  static InterpolationParts single(InterpolationPart part) { return InterpolationParts(part); }

  const InterpolationPart* begin() const {
    return is_list() ? static_cast<const InterpolationPart*>(head_.data_) : &head_;
  }
  const InterpolationPart* end() const { return begin() + size(); }
  size_t size() const { return is_list() ? head_.size_ : 1; }
  bool empty() const { return size() == 0; }
  const InterpolationPart& operator[](size_t i) const {
    assert(i < size());
    return begin()[i];
  }
  const InterpolationPart& front() const { return (*this)[0]; }
  const InterpolationPart& back() const { return (*this)[size() - 1]; }

 private:
  // The kind of a head that stands for a list of parts (the part count in its size).
  static constexpr InterpolationPart::Kind kList = static_cast<InterpolationPart::Kind>(0xFF);
  explicit InterpolationParts(InterpolationPart head) : head_(head) {}
  bool is_list() const { return head_.kind_ == kList; }

  InterpolationPart head_;
};

// Text with embedded expressions. It may be empty, and two text parts may stand next to each
// other. Built with an `InterpolationBuffer`.
struct Interpolation {
  InterpolationParts contents;

  // One text part, copied into the arena.
  static Interpolation new_plain(Arena& arena, std::string_view text);

  // The text when there are no parts (the empty text) or exactly one text part; otherwise
  // none.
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
