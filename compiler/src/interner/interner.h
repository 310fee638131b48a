#pragma once
// Interned texts and Sass identifiers: 32-bit keys of the process-wide interner.
#include <cstdint>
#include <string>
#include <string_view>

namespace tovin {

namespace interned_text {
// The interned texts by key (key 0 the empty text), kept by the interner as it grows, so that
// reading a key's text is one load and an index: writing a stylesheet reads one per name.
extern const std::string_view* table;
}  // namespace interned_text

// A 32-bit key of a text in the process-wide interner. Keys are given from 1 upwards in the
// order texts are first interned; 0 means "no text". The names a compile brings are let go when
// it ends (see RequestNames), so a key lives no longer than the request it was given in, unless
// it was interned before the request began.
class InternedString {
 public:
  constexpr InternedString() = default;

  static InternedString intern(std::string text);
  static InternedString intern_view(std::string_view text);
  // The key of a text already interned, or the empty key.
  static InternedString find(std::string_view text);

  // The key the next new text gets: every key below it is in use.
  static uint32_t next_key();
  // Lets go of every text of key `first` and above, newest first, so that their keys are given
  // again; the texts below stay where they are, under their keys.
  static void release_from(uint32_t first);

  std::string_view as_str() const { return interned_text::table[key_]; }
  uint32_t key() const { return key_; }
  bool is_null() const { return key_ == 0; }

  void write_text(std::string& out) const { out += as_str(); }
  void write_debug(std::string& out) const;

  friend constexpr bool operator==(InternedString, InternedString) = default;
  friend constexpr auto operator<=>(InternedString, InternedString) = default;

 private:
  friend class Identifier;
  explicit constexpr InternedString(uint32_t key) : key_(key) {}
  uint32_t key_ = 0;
};

// A Sass name whose underscores count as hyphens: it is interned with every "_" turned
// into "-", so `$a_b` and `$a-b` share one key.
class Identifier {
 public:
  constexpr Identifier() = default;

  static Identifier from_text(std::string_view text);
  static Identifier from_string(std::string text);

  InternedString interned() const { return name_; }
  std::string_view as_str() const { return name_.as_str(); }
  uint32_t key() const { return name_.key(); }
  bool is_null() const { return name_.is_null(); }

  void write_text(std::string& out) const { out += as_str(); }
  void write_debug(std::string& out) const;

  friend constexpr bool operator==(Identifier, Identifier) = default;
  friend constexpr auto operator<=>(Identifier, Identifier) = default;

 private:
  explicit Identifier(InternedString name) : name_(name) {}
  InternedString name_;
};

}  // namespace tovin

template <>
struct std::hash<tovin::InternedString> {
  size_t operator()(tovin::InternedString s) const noexcept { return std::hash<uint32_t>()(s.key()); }
};
template <>
struct std::hash<tovin::Identifier> {
  size_t operator()(tovin::Identifier s) const noexcept { return std::hash<uint32_t>()(s.key()); }
};
