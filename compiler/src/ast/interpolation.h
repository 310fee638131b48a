#pragma once
// Interpolated text of the syntax tree: literal text and expressions, part by part.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ast/expr.h"
#include "ast/located.h"
#include "utils/arena.h"

namespace tovin {

// One part of an interpolation: literal text, or an expression whose value is inserted as
// text when the interpolation is evaluated. Both are views into the tree's arena (or text the
// tree keeps), so a part is one word where the platform allows: on x86-64 a user-space address
// fits in 48 bits, and the 16 bits above it hold the length of the text or a tag. A text too
// long for that is described by a record in the arena.
class InterpolationPart {
 public:
  enum class Kind : uint8_t { String, Expr };

  // The text must live as long as the tree: arena text, text of the kept source, or a
  // literal. Only a very long text takes arena memory.
  static InterpolationPart text(Arena& arena, std::string_view text) {
    if (text.size() < kLongText) return InterpolationPart(static_cast<uint32_t>(text.size()), text.data());
    return InterpolationPart(kLongText, arena.make<std::string_view>(text));
  }
  // Text short enough to be described in place, which needs no arena.
  static bool fits_in_place(std::string_view text) { return text.size() < kLongText; }
  static InterpolationPart text_in_place(std::string_view text) {
    assert(fits_in_place(text));
    return InterpolationPart(static_cast<uint32_t>(text.size()), text.data());
  }
  // The empty text.
  static InterpolationPart empty_text() { return InterpolationPart(0, nullptr); }
  static InterpolationPart expr(const Located<AstExpr>* expr) { return InterpolationPart(kExpr, expr); }

  Kind kind() const { return tag() == kExpr ? Kind::Expr : Kind::String; }
  // The text of a String part, else none.
  std::optional<std::string_view> as_string() const {
    const uint32_t t = tag();
    if (t < kLongText) return std::string_view(static_cast<const char*>(address()), t);
    if (t == kLongText) return *static_cast<const std::string_view*>(address());
    return std::nullopt;
  }
  // The expression of an Expr part, else null.
  const Located<AstExpr>* as_expr() const {
    return tag() == kExpr ? static_cast<const Located<AstExpr>*>(address()) : nullptr;
  }

  void write_debug(std::string& out) const;

 private:
  friend class InterpolationParts;
#if defined(__x86_64__)
  static constexpr uint32_t kTagEnd = 0xFFFF;
#else
  static constexpr uint32_t kTagEnd = UINT32_MAX;
#endif
  // The tags that are not a text length: a list of parts (only at the head of
  // InterpolationParts), an expression, and a long text.
  static constexpr uint32_t kList = kTagEnd;
  static constexpr uint32_t kExpr = kTagEnd - 1;
  static constexpr uint32_t kLongText = kTagEnd - 2;

#if defined(__x86_64__)
  InterpolationPart(uint32_t tag, const void* address)
      : bits_(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(address)) | (static_cast<uint64_t>(tag) << kTagShift)) {
    assert((reinterpret_cast<uintptr_t>(address) >> kTagShift) == 0 && tag <= kTagEnd);
  }
  uint32_t tag() const { return static_cast<uint32_t>(bits_ >> kTagShift); }
  const void* address() const { return reinterpret_cast<const void*>(static_cast<uintptr_t>(bits_ & kAddressMask)); }

  static constexpr int kTagShift = 48;
  static constexpr uint64_t kAddressMask = (uint64_t{1} << kTagShift) - 1;
  uint64_t bits_;
#else
  InterpolationPart(uint32_t tag, const void* address) : address_(address), tag_(tag) {}
  uint32_t tag() const { return tag_; }
  const void* address() const { return address_; }

  const void* address_;
  uint32_t tag_;
#endif
};

// The parts of an interpolation in order. Most interpolations are one piece of text, so a single
// part is held in place; more parts are a list in the arena, after their count. Like an arena
// list, a view that is cheap to copy.
class InterpolationParts {
 public:
  InterpolationParts() : head_(InterpolationPart::kList, nullptr) {}
  // Copies of the parts; a single part stays in place, more go into the arena.
  static InterpolationParts copy(Arena& arena, const InterpolationPart* parts, size_t n);
  static InterpolationParts single(InterpolationPart part) { return InterpolationParts(part); }

  const InterpolationPart* begin() const {
    if (!is_list()) return &head_;
    // An empty list has no storage: no step may be taken from its null header.
    const uint64_t* header = list_header();
    return header ? reinterpret_cast<const InterpolationPart*>(header + 1) : nullptr;
  }
  const InterpolationPart* end() const { return begin() + size(); }
  size_t size() const {
    if (!is_list()) return 1;
    return head_.address() ? static_cast<size_t>(*list_header()) : 0;
  }
  bool empty() const { return size() == 0; }
  const InterpolationPart& operator[](size_t i) const {
    assert(i < size());
    return begin()[i];
  }
  const InterpolationPart& front() const { return (*this)[0]; }
  const InterpolationPart& back() const { return (*this)[size() - 1]; }

 private:
  explicit InterpolationParts(InterpolationPart head) : head_(head) {}
  bool is_list() const { return head_.tag() == InterpolationPart::kList; }
  // The count in front of a list's parts.
  const uint64_t* list_header() const { return static_cast<const uint64_t*>(head_.address()); }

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
