/*
 * Builds debug text, placing brackets and separators by a stack of open levels. Each begin pushes
 * a level, item() writes what belongs before an element, and the matching end pops the level.
 * Begins and ends must therefore pair up, and item() needs an open level.
 */
#include "protocol/debug_writer.h"

#include "tovin/debug_text.h"

namespace corvane::protocol {

void DebugWriter::open(char bracket, bool spaced) {
  out_ += bracket;
  levels_.push_back(Level{spaced});
}

void DebugWriter::newline_indent(size_t depth) {
  out_ += '\n';
  out_.append(depth * 4, ' ');
}

void DebugWriter::begin_struct(std::string_view name) {
  out_ += name;
  out_ += ' ';
  open('{', true);
}

void DebugWriter::begin_tuple(std::string_view name) {
  out_ += name;
  open('(', false);
}

// In the compact form, a struct's first field gets a blank and the second ", ", giving "A { a: 1,
// b: 2 }".
void DebugWriter::item() {
  Level& level = levels_.back();
  if (pretty_) {
    if (level.any) out_ += ',';
    newline_indent(levels_.size());
  } else if (level.any) {
    out_ += ", ";
  } else if (level.spaced) {
    out_ += ' ';
  }
  level.any = true;
}

void DebugWriter::field(std::string_view name) {
  item();
  out_ += name;
  out_ += ": ";
}

void DebugWriter::close(char bracket) {
  Level level = levels_.back();
  levels_.pop_back();
  // An empty level closes at once, as in "A {}".
  if (level.any) {
    if (pretty_) {
      out_ += ',';
      // The level is already popped, so the bracket lines up with the line that opened it.
      newline_indent(levels_.size());
    } else if (level.spaced) {
      out_ += ' ';
    }
  }
  out_ += bracket;
}

void debug_texts(DebugWriter& d, const std::vector<std::string>& list) {
  d.begin_list();
  for (const std::string& s : list) {
    d.item();
    d.text(s);
  }
  d.end_list();
}

void DebugWriter::text(std::string_view value) { tovin::debug_quoted(out_, value); }

void DebugWriter::boolean(bool value) { tovin::debug_bool(out_, value); }

void DebugWriter::uint(uint64_t value) { out_ += std::to_string(value); }

void DebugWriter::sint(int64_t value) { out_ += std::to_string(value); }

void DebugWriter::floating(double value) { tovin::debug_double(out_, value); }

}  // namespace corvane::protocol
