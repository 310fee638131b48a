#pragma once
// The builder of interpolations, over scratch stacks that one parse shares.
#include <cassert>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "ast/interpolation.h"

namespace tovin {

class InterpolationBuffer;

// The storage that interpolation buffers work in: a stack of parts and a stack of text, shared
// by the buffers of one parse so that building an interpolation allocates nothing once the
// stacks have grown. Buffers nest strictly: only the innermost live buffer may be added to.
struct InterpolationScratch {
  std::vector<InterpolationPart> parts;
  std::string text;
  const InterpolationBuffer* top = nullptr;
};

// Builds one interpolation. Text added goes to the last part when that is text, or starts a
// new text part; finish() copies the parts into the arena. A buffer given back early (an
// error) leaves the scratch stacks as it found them.
class InterpolationBuffer {
 public:
  InterpolationBuffer(Arena& arena, InterpolationScratch& scratch);
  ~InterpolationBuffer();
  InterpolationBuffer(const InterpolationBuffer&) = delete;
  InterpolationBuffer& operator=(const InterpolationBuffer&) = delete;

  // A code point that is not a Unicode scalar value is added as U+FFFD.
  void add_char(char32_t ch);
  void add_string(std::string_view text);
  // Text that lives as long as the tree (as InterpolationPart::text() asks): added as
  // add_string() adds it, but a text part it starts is a view of it, copied nowhere.
  void add_kept_text(std::string_view text);
  // The open text part, to append a run of text to: valid until anything else is added, here
  // or to a buffer made after this one.
  std::string& text() {
    assert(on_top());
    if (!text_open_) open_text_part();
    return scratch_.text;
  }
  void add_expr(const Located<AstExpr>& expr);
  // A part of another interpolation of the same tree, as it is.
  void add_part(InterpolationPart part);
  // Starts a text part of its own: text added next does not go on with the last part.
  void start_text_part();
  // Every part of `other` at the end as it is; adjoining text parts are not merged.
  void add_interpolation(const Interpolation& other);
  // Every part of `other` at the end, its text parts going on with the text before them.
  void add_joined(const Interpolation& other);

  // No part yet (a text part, even an empty one, counts).
  bool empty() const { return !adopted_ && part_count() == 0 && !text_open_; }
  // The text of the first part when it is text, else the empty text.
  std::string_view initial_plain_text() const;
  // The text of the last part when it is text, else the empty text.
  std::string_view trailing_plain_text() const;

  // The interpolation built so far; the buffer starts again empty.
  Interpolation finish();

 private:
  size_t part_count() const { return scratch_.parts.size() - parts_start_; }
  std::string_view open_text() const {
    return std::string_view(scratch_.text).substr(text_start_);
  }
  // Makes the last part an open text part that new text goes to.
  void open_text_part();
  // Copies an open text part into the arena.
  void close_text_part();
  // Puts the parts of an interpolation taken whole onto the stack.
  void unadopt();
  bool on_top() const { return scratch_.top == this; }

  Arena& arena_;
  InterpolationScratch& scratch_;
  const InterpolationBuffer* outer_;
  size_t parts_start_;
  size_t text_start_;
  bool text_open_ = false;
  // An interpolation added to the empty buffer is kept whole until something follows it, so
  // that passing one interpolation through a buffer copies nothing.
  bool adopted_ = false;
  Interpolation adopted_parts_;
};

}  // namespace tovin
