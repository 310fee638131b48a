/*
 * Builds interpolations on two shared stacks, one of closed parts and one of the text still open.
 * Each buffer owns what lies above the stack sizes recorded at its construction, so an inner
 * buffer must be gone before the outer one is used again. An interpolation added to an empty
 * buffer is held aside and reaches the stack only when more follows. finish() copies the stacked
 * parts out, or hands back the held interpolation as it is.
 */
#include "ast/interpolation_buffer.h"

#include "utils/utf8.h"

namespace tovin {

InterpolationBuffer::InterpolationBuffer(Arena& arena, InterpolationScratch& scratch)
    : arena_(arena),
      scratch_(scratch),
      outer_(scratch.top),
      parts_start_(scratch.parts.size()),
      text_start_(scratch.text.size()) {
  scratch_.top = this;
}

InterpolationBuffer::~InterpolationBuffer() {
  assert(on_top());
  // This only shrinks the stack; the fill value is there because a part has no default
  // constructor.
  scratch_.parts.resize(parts_start_, InterpolationPart::empty_text());
  scratch_.text.resize(text_start_);
  scratch_.top = outer_;
}

void InterpolationBuffer::unadopt() {
  if (!adopted_) return;
  adopted_ = false;
  scratch_.parts.insert(scratch_.parts.end(), adopted_parts_.contents.begin(), adopted_parts_.contents.end());
}

void InterpolationBuffer::open_text_part() {
  assert(on_top());
  if (text_open_) return;
  unadopt();
  text_open_ = true;
  if (part_count() > 0) {
    if (std::optional<std::string_view> last = scratch_.parts.back().as_string()) {
      // Text after a text part goes on with it.
      scratch_.text += *last;
      // The text is now on the open stack, so keeping the part would repeat it: "ab" followed by
      // "c" becomes one open "abc".
      scratch_.parts.pop_back();
    }
  }
}

void InterpolationBuffer::close_text_part() {
  if (!text_open_) return;
  text_open_ = false;
  // The copy comes before the resize because open_text() is a view of the scratch text.
  std::string_view text = arena_.copy_text(open_text());
  scratch_.text.resize(text_start_);
  scratch_.parts.push_back(InterpolationPart::text(arena_, text));
}

void InterpolationBuffer::start_text_part() {
  assert(on_top());
  unadopt();
  // Open text is closed even when empty, so two calls in a row leave an empty part.
  close_text_part();
  text_open_ = true;
}

void InterpolationBuffer::add_char(char32_t ch) {
  open_text_part();
  uint32_t cp = ch;
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  append_utf8(scratch_.text, cp);
}

void InterpolationBuffer::add_string(std::string_view text) {
  open_text_part();
  scratch_.text += text;
}

void InterpolationBuffer::add_kept_text(std::string_view text) {
  assert(on_top());
  // The held parts must be stacked first, as the test below looks at the last one.
  unadopt();
  // Text after a text part goes on with it, as add_string() would have it.
  if (text_open_ || (part_count() > 0 && scratch_.parts.back().as_string())) return add_string(text);
  // The part stays closed; text added next reopens it as it does any text part.
  scratch_.parts.push_back(InterpolationPart::text(arena_, text));
}

void InterpolationBuffer::add_expr(const Located<AstExpr>& expr) {
  // The part keeps only an address, so the expression is copied into the arena.
  add_part(InterpolationPart::expr(arena_.make<Located<AstExpr>>(expr)));
}

void InterpolationBuffer::add_part(InterpolationPart part) {
  assert(on_top());
  unadopt();
  close_text_part();
  scratch_.parts.push_back(part);
}

void InterpolationBuffer::add_interpolation(const Interpolation& other) {
  assert(on_top());
  if (other.contents.empty()) return;
  if (empty()) {
    adopted_ = true;
    adopted_parts_ = other;
    return;
  }
  unadopt();
  close_text_part();
  scratch_.parts.insert(scratch_.parts.end(), other.contents.begin(), other.contents.end());
}

void InterpolationBuffer::add_joined(const Interpolation& other) {
  bool text_after_text = false;
  for (size_t i = 1; i < other.contents.size(); ++i) {
    // Parts "a" and "b" side by side set this, and the loop below then merges them into "ab".
    text_after_text |= other.contents[i - 1].as_string() && other.contents[i].as_string();
  }
  // With nothing before it and nothing to join inside it, it is taken whole: text added next
  // still goes on with its last part.
  if (empty() && !text_after_text) return add_interpolation(other);
  for (const InterpolationPart& part : other.contents) {
    if (std::optional<std::string_view> text = part.as_string()) {
      add_string(*text);
    } else {
      add_part(part);
    }
  }
}

std::string_view InterpolationBuffer::initial_plain_text() const {
  if (adopted_) return adopted_parts_.initial_plain_text();
  // Closed parts precede the open text, which is therefore first only when there are none.
  if (part_count() > 0) return scratch_.parts[parts_start_].as_string().value_or(std::string_view());
  return text_open_ ? open_text() : std::string_view();
}

std::string_view InterpolationBuffer::trailing_plain_text() const {
  if (adopted_) return adopted_parts_.trailing_plain_text();
  if (text_open_) return open_text();
  if (part_count() > 0) return scratch_.parts.back().as_string().value_or(std::string_view());
  return {};
}

Interpolation InterpolationBuffer::finish() {
  assert(on_top());
  if (adopted_) {
    adopted_ = false;
    return adopted_parts_;
  }
  close_text_part();
  Interpolation result{InterpolationParts::copy(arena_, scratch_.parts.data() + parts_start_, part_count())};
  // The text stack needs no cut here, since close_text_part() has already made it.
  scratch_.parts.resize(parts_start_, InterpolationPart::empty_text());
  return result;
}

}  // namespace tovin
