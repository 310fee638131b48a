#pragma once
// DebugWriter: builds the debug text that protocol messages print themselves with.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::protocol {

// Writes the debug text of protocol messages in the structure form `Name { field: value }`,
// `Some(value)`, `[a, b]`, `{k: v}`; the pretty form puts every field and element on a line
// of its own, indented by four blanks per level.
class DebugWriter {
 public:
  DebugWriter(std::string& out, bool pretty) : out_(out), pretty_(pretty) {}

  std::string& out() { return out_; }

  void begin_struct(std::string_view name);
  void field(std::string_view name);  // separator and "name: "; the value follows
  void end_struct() { close('}'); }

  void begin_tuple(std::string_view name);
  void end_tuple() { close(')'); }
  // `name(...)` around what `content` writes, one element.
  template <class Fn>
  void tuple(std::string_view name, Fn&& content) {
    begin_tuple(name);
    item();
    content();
    end_tuple();
  }

  void begin_list() { open('[', false); }
  void end_list() { close(']'); }

  void begin_map() { open('{', false); }
  void end_map() { close('}'); }

  // Separator before the next element of a tuple, a list or a map (a map entry writes its own
  // "key: " after it).
  void item();

  // Leaf values.
  void text(std::string_view value);  // quoted with escapes
  void raw(std::string_view value) { out_ += value; }
  void boolean(bool value);
  void uint(uint64_t value);
  void sint(int64_t value);
  void floating(double value);

 private:
  struct Level {
    bool spaced;  // a struct: "{ a: 1 }" in the compact form
    bool any = false;
  };

  void open(char bracket, bool spaced);
  void close(char bracket);
  void newline_indent(size_t depth);

  std::string& out_;
  bool pretty_;
  std::vector<Level> levels_;
};

// A repeated text field: a bracketed list of quoted texts.
void debug_texts(DebugWriter& d, const std::vector<std::string>& list);

}  // namespace corvane::protocol
