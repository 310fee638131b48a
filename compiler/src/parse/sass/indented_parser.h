#pragma once
// The indentation layer of the indented syntax.
//
// It tells where a line ends, how deep the next line is, and whether the document keeps to one
// kind of indentation. The StylesheetParser holds one and asks it at every statement end and
// block boundary.
#include <cstdint>

#include "error/result.h"

namespace tovin {

class Lexer;

class IndentedParser {
 public:
  // The indentation of the line whose statements are being read.
  uint32_t current_indentation() const { return current_; }

  // The indentation of the next non-blank line (0 at the end of input), read at the newline
  // at the cursor without moving it. Fails with "Expected newline." when the cursor is at
  // neither a newline nor the end, and on tabs and spaces mixed, or not the kind the document
  // began with. The answer is kept until the cursor moves on.
  Result<uint32_t> read_indentation(Lexer& lexer);
  // Moves to the start of the next non-blank line's text, whose indentation becomes the
  // current one, and returns it.
  Result<uint32_t> commit_indentation(Lexer& lexer);
  // The blank lines between the cursor and the next non-blank line; read_indentation must
  // have succeeded at the cursor.
  uint32_t blank_lines_before_next() const { return next_blank_lines_; }
  // Consumes the newline that ends a line; fails on anything else.
  static Status expect_newline(Lexer& lexer);

  // A block or a multi-line comment has ended: its header line's indentation is current
  // again.
  void end_block(uint32_t header_indentation) { current_ = header_indentation; }

 private:
  enum class Kind : uint8_t { Undecided, Tabs, Spaces };

  uint32_t current_ = 0;
  // The next line as last read: valid while the cursor stays where it was read.
  bool has_next_ = false;
  uint32_t next_read_at_ = 0;
  uint32_t next_ = 0;
  uint32_t next_end_ = 0;  // the cursor after the next line's indentation
  uint32_t next_blank_lines_ = 0;
  // Fixed by the first indented line of the document.
  Kind kind_ = Kind::Undecided;
};

}  // namespace tovin
