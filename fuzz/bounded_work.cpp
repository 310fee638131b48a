#include "bounded_work.h"

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace fuzz_harness {
namespace {

bool is_name_byte(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
         c >= 0x80;
}

// Sass reads `_` and `-` in names as the same character.
std::string normalized_name(std::string_view name) {
  std::string out(name);
  for (char& c : out) {
    if (c == '_') c = '-';
  }
  return out;
}

class Scan {
 public:
  explicit Scan(std::string_view text) : text_(text) {}

  bool at_end() const { return pos_ >= text_.size(); }
  size_t pos() const { return pos_; }
  void skip_space() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' ||
                                   text_[pos_] == '\r' || text_[pos_] == '\f')) {
      ++pos_;
    }
  }
  std::string_view name() {
    size_t begin = pos_;
    while (pos_ < text_.size() && is_name_byte(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    return text_.substr(begin, pos_ - begin);
  }
  bool integer(long& value) {
    size_t begin = pos_;
    if (pos_ < text_.size() && (text_[pos_] == '-' || text_[pos_] == '+')) ++pos_;
    size_t digits = pos_;
    while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9' && pos_ - digits < 9) ++pos_;
    if (pos_ == digits) return false;
    // Only a literal that ends there: `3 + 1`, `1e9` or `2px` are not read as 3, 1 or 2.
    if (pos_ < text_.size() && (is_name_byte(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '.')) {
      return false;
    }
    value = std::strtol(std::string(text_.substr(begin, pos_ - begin)).c_str(), nullptr, 10);
    return true;
  }
  bool peek(char c) const { return pos_ < text_.size() && text_[pos_] == c; }
  void seek(size_t at) { pos_ = at; }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

// `@for $i from A through B {` or `... to B {` with literal bounds: its number of turns.
bool for_turns(Scan& scan, long& turns) {
  scan.skip_space();
  if (!scan.peek('$')) return false;
  scan.seek(scan.pos() + 1);
  if (scan.name().empty()) return false;
  scan.skip_space();
  if (scan.name() != "from") return false;
  scan.skip_space();
  long from = 0, to = 0;
  if (!scan.integer(from)) return false;
  scan.skip_space();
  std::string_view word = scan.name();
  if (word != "through" && word != "to") return false;
  scan.skip_space();
  if (!scan.integer(to)) return false;
  scan.skip_space();
  if (!scan.peek('{')) return false;
  turns = std::labs(to - from) + 1;
  return true;
}

struct Callable {
  std::string name;
  size_t header_begin;  // the name and parameters
  size_t body_begin;
  size_t body_end;
};

// The end of the block whose `{` is at `open`, or the end of the text.
size_t block_end(std::string_view text, size_t open) {
  size_t depth = 0;
  for (size_t i = open; i < text.size(); ++i) {
    if (text[i] == '{') ++depth;
    if (text[i] == '}' && --depth == 0) return i;
  }
  return text.size();
}

size_t callable_mentions(std::string_view body, const std::set<std::string>& callables) {
  size_t mentions = 0;
  for (size_t i = 0; i < body.size();) {
    if (!is_name_byte(static_cast<unsigned char>(body[i]))) {
      ++i;
      continue;
    }
    size_t begin = i;
    while (i < body.size() && is_name_byte(static_cast<unsigned char>(body[i]))) ++i;
    if (callables.contains(normalized_name(body.substr(begin, i - begin)))) ++mentions;
  }
  return mentions;
}

bool calls_any(std::string_view body, const std::set<std::string>& callables) {
  return callable_mentions(body, callables) > 0;
}

bool body_branches(std::string_view body, const std::set<std::string>& callables) {
  if (body.find('\\') != std::string_view::npos) return true;  // a name could hide behind an escape
  const bool loops = body.find("@for") != std::string_view::npos || body.find("@each") != std::string_view::npos;
  const size_t mentions = callable_mentions(body, callables);
  return mentions >= 2 || (mentions == 1 && loops);
}

// The `$name`s of a text, normalized.
std::vector<std::string> variables_in(std::string_view text) {
  std::vector<std::string> out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '$') continue;
    size_t begin = ++i;
    while (i < text.size() && is_name_byte(static_cast<unsigned char>(text[i]))) ++i;
    if (i > begin) out.push_back(normalized_name(text.substr(begin, i - begin)));
  }
  return out;
}

// Variables given a value by `$name:` (declarations, defaults of parameters, keyword
// arguments) or named as a parameter of a function or mixin.
std::set<std::string> assigned_variables(std::string_view text, const std::vector<Callable>& callables) {
  std::set<std::string> out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '$') continue;
    size_t begin = ++i;
    while (i < text.size() && is_name_byte(static_cast<unsigned char>(text[i]))) ++i;
    size_t after = i;
    while (after < text.size() && (text[after] == ' ' || text[after] == '\t' || text[after] == '\n')) ++after;
    if (i > begin && after < text.size() && text[after] == ':') out.insert(normalized_name(text.substr(begin, i - begin)));
  }
  for (const Callable& c : callables) {
    for (std::string& name : variables_in(text.substr(c.header_begin, c.body_begin - c.header_begin))) {
      out.insert(std::move(name));
    }
  }
  return out;
}

// A statement that combines values the stylesheet computed: the same one twice (`$s: $s + $s`,
// `join($l, $l)`), or, inside a loop or a callable, two of them (`$a: $a + $b` beside
// `$b: $a + $b`). Repeated, such statements double a value at each turn.
bool may_compound(std::string_view statement, const std::set<std::string>& assigned, bool repeated) {
  std::vector<std::string> mentions = variables_in(statement);
  // The target of a declaration is no use of its value.
  size_t first = statement.find_first_not_of(" \t\r\n\f");
  if (first != std::string_view::npos && statement[first] == '$' && !mentions.empty()) {
    size_t colon = statement.find(':', first);
    if (colon != std::string_view::npos &&
        statement.substr(first, colon - first).find_first_of(" \t\r\n\f,()") == std::string_view::npos) {
      mentions.erase(mentions.begin());
    }
  }
  std::set<std::string> seen;
  for (const std::string& name : mentions) {
    if (!assigned.contains(name)) continue;
    if (!seen.insert(name).second || (repeated && seen.size() >= 2)) return true;
  }
  return false;
}

bool any_statement_compounds(std::string_view text, const std::set<std::string>& assigned, bool repeated) {
  size_t begin = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == ';' || text[i] == '{' || text[i] == '}') {
      if (may_compound(text.substr(begin, i - begin), assigned, repeated)) return true;
      begin = i + 1;
    }
  }
  return false;
}

}  // namespace

bool stylesheet_work_is_bounded(std::string_view text) {
  Scan scan(text);
  long total_turns = 1;
  std::vector<Callable> callables;
  std::vector<std::string_view> loop_bodies;
  while (!scan.at_end()) {
    if (!scan.peek('@')) {
      scan.seek(scan.pos() + 1);
      continue;
    }
    scan.seek(scan.pos() + 1);
    std::string_view keyword = scan.name();
    if (scan.peek('\\')) return false;
    if (keyword == "while") return false;
    if (keyword == "for") {
      long turns = 0;
      if (!for_turns(scan, turns)) return false;
      total_turns *= turns;
      if (total_turns > kMaxForIterations) return false;
    }
    if (keyword == "for" || keyword == "each") {
      size_t open = text.find('{', scan.pos());
      if (open == std::string_view::npos) break;
      loop_bodies.push_back(text.substr(open, block_end(text, open) - open));
    }
    if (keyword == "function" || keyword == "mixin") {
      scan.skip_space();
      const size_t header = scan.pos();
      std::string name = normalized_name(scan.name());
      size_t open = text.find('{', scan.pos());
      if (open == std::string_view::npos) break;
      callables.push_back(Callable{std::move(name), header, open, block_end(text, open)});
    }
  }
  const std::set<std::string> assigned = assigned_variables(text, callables);
  if (any_statement_compounds(text, assigned, false)) return false;
  for (std::string_view body : loop_bodies) {
    if (any_statement_compounds(body, assigned, true)) return false;
  }
  if (callables.empty()) return true;
  if (text.find("get-function") != std::string_view::npos || text.find("get-mixin") != std::string_view::npos ||
      text.find("call(") != std::string_view::npos) {
    return false;
  }
  std::set<std::string> names;
  for (const Callable& c : callables) names.insert(c.name);
  for (const Callable& c : callables) {
    std::string_view body = text.substr(c.body_begin, c.body_end - c.body_begin);
    if (body_branches(body, names)) return false;
    // A callable that calls one recurses, maybe: its values may compound at each level.
    if (calls_any(body, names) && any_statement_compounds(body, assigned, true)) return false;
  }
  return true;
}

}  // namespace fuzz_harness
