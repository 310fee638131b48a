#pragma once
// Writers for the debug texts of syntax-tree records.
#include <charconv>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "utils/arena.h"
#include "utils/debug_text.h"

// Writers for the debug texts of syntax-tree records: records as `Name { a: 1, b: 2 }`,
// tuples as `Name(1, 2)`, lists as `[..]`, maps as `{k: v}`, sets as `{a, b}`, optionals as
// `None` / `Some(..)`. Only the files that write debug texts include this.
namespace tovin::debug {

template <class T>
concept HasWriteDebug = requires(const T& v, std::string& out) { v.write_debug(out); };

inline void write(std::string& out, bool b) { out += b ? "true" : "false"; }
inline void write(std::string& out, std::string_view s) { debug_quoted(out, s); }
inline void write(std::string& out, const std::string& s) { debug_quoted(out, s); }
inline void write(std::string& out, size_t n) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, n);
  out.append(buf, r.ptr);
}

template <HasWriteDebug T>
void write(std::string& out, const T& v) {
  v.write_debug(out);
}

template <class T>
void write(std::string& out, const ArenaList<T>& v);
template <class T>
void write(std::string& out, const std::vector<T>& v);
template <class T>
void write(std::string& out, const std::optional<T>& v);
template <class A, class B>
void write(std::string& out, const std::pair<A, B>& p);
// A nested record shows as the record itself.
template <class T>
void write(std::string& out, const T* p) {
  if (p) write(out, *p);
}

template <class Range>
void write_list(std::string& out, const Range& v) {
  out += '[';
  bool first = true;
  for (const auto& element : v) {
    if (!first) out += ", ";
    first = false;
    write(out, element);
  }
  out += ']';
}

template <class T>
void write(std::string& out, const ArenaList<T>& v) {
  write_list(out, v);
}

template <class T>
void write(std::string& out, const std::vector<T>& v) {
  write_list(out, v);
}

template <class T>
void write(std::string& out, const std::optional<T>& v) {
  if (!v) {
    out += "None";
    return;
  }
  out += "Some(";
  write(out, *v);
  out += ')';
}

template <class A, class B>
void write(std::string& out, const std::pair<A, B>& p) {
  out += '(';
  write(out, p.first);
  out += ", ";
  write(out, p.second);
  out += ')';
}

// Key and value pairs as a map.
template <class K, class V>
void write_map(std::string& out, const ArenaList<std::pair<K, V>>& entries) {
  out += '{';
  bool first = true;
  for (const auto& [k, v] : entries) {
    if (!first) out += ", ";
    first = false;
    write(out, k);
    out += ": ";
    write(out, v);
  }
  out += '}';
}

// Elements as a set.
template <class T>
void write_set(std::string& out, const ArenaList<T>& elements) {
  out += '{';
  bool first = true;
  for (const auto& k : elements) {
    if (!first) out += ", ";
    first = false;
    write(out, k);
  }
  out += '}';
}

// `Name { field: value, ... }`.
class Record {
 public:
  Record(std::string& out, std::string_view name) : out_(out) {
    out_ += name;
    out_ += " { ";
  }
  template <class T>
  Record& field(std::string_view name, const T& value) {
    start(name);
    write(out_, value);
    return *this;
  }
  // A field whose value the caller writes (an enumeration name, a special form).
  Record& raw(std::string_view name, std::string_view text) {
    start(name);
    out_ += text;
    return *this;
  }
  // A field written by write(out).
  template <class F>
  Record& custom(std::string_view name, F&& write_value) {
    start(name);
    write_value(out_);
    return *this;
  }
  void finish() { out_ += " }"; }

 private:
  void start(std::string_view name) {
    if (!first_) out_ += ", ";
    first_ = false;
    out_ += name;
    out_ += ": ";
  }
  std::string& out_;
  bool first_ = true;
};

// `Name(value, ...)`.
class Tuple {
 public:
  Tuple(std::string& out, std::string_view name) : out_(out) {
    out_ += name;
    out_ += '(';
  }
  template <class T>
  Tuple& field(const T& value) {
    start();
    write(out_, value);
    return *this;
  }
  Tuple& raw(std::string_view text) {
    start();
    out_ += text;
    return *this;
  }
  void finish() { out_ += ')'; }

 private:
  void start() {
    if (!first_) out_ += ", ";
    first_ = false;
  }
  std::string& out_;
  bool first_ = true;
};

}  // namespace tovin::debug
