#pragma once
// Element and attribute names with their namespace.
#include <cstdint>
#include <string>

#include "interner/interner.h"

namespace tovin {

class SelectorHasher;

// The namespace part of an element or attribute name.
struct Namespace {
  enum class Kind : uint8_t {
    Empty,     // "|name": explicitly no namespace
    Asterisk,  // "*|name": any namespace
    Other,     // "prefix|name"
    None,      // "name": no prefix written
  };

  Kind kind = Kind::None;
  InternedString prefix;  // the text of `Other`; unset for the other kinds

  static Namespace empty() { return {Kind::Empty, {}}; }
  static Namespace asterisk() { return {Kind::Asterisk, {}}; }
  static Namespace other(InternedString prefix) { return {Kind::Other, prefix}; }
  static Namespace none() { return {Kind::None, {}}; }

  bool equals(const Namespace& other) const {
    return kind == other.kind && (kind != Kind::Other || prefix == other.prefix);
  }
  friend bool operator==(const Namespace& a, const Namespace& b) { return a.equals(b); }

  void hash(SelectorHasher& hasher) const;
  // The prefix as written before a name: "|", "*|", "prefix|" or nothing.
  void write(std::string& out) const;
  void write_debug(std::string& out) const;
};

// An element or attribute name with its namespace. (`ns` because `namespace` is taken.)
struct QualifiedName {
  InternedString ident;
  Namespace ns;

  bool equals(const QualifiedName& other) const { return ident == other.ident && ns.equals(other.ns); }
  friend bool operator==(const QualifiedName& a, const QualifiedName& b) { return a.equals(b); }

  void hash(SelectorHasher& hasher) const;
  void write(std::string& out) const;
  void write_debug(std::string& out) const;
};

}  // namespace tovin
