#include "interner/interner.h"

#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "utils/debug_text.h"

namespace tovin {
namespace {

// Texts live in a deque so that their addresses never move; the index maps views of them
// to keys. Created on first use and never released.
struct Interner {
  std::deque<std::string> store;
  std::vector<std::string_view> texts{std::string_view()};  // key 0 is "no text"
  std::unordered_map<std::string_view, uint32_t> index;

  uint32_t add(std::string&& text) {
    const std::string& stored = store.emplace_back(std::move(text));
    auto key = static_cast<uint32_t>(texts.size());
    texts.push_back(stored);
    index.emplace(stored, key);
    return key;
  }
};

Interner& interner() {
  static Interner* instance = new Interner();  // lives for the whole process
  return *instance;
}

}  // namespace

InternedString InternedString::intern(std::string text) {
  Interner& in = interner();
  auto it = in.index.find(text);
  if (it != in.index.end()) return InternedString(it->second);
  return InternedString(in.add(std::move(text)));
}

InternedString InternedString::intern_view(std::string_view text) {
  Interner& in = interner();
  auto it = in.index.find(text);
  if (it != in.index.end()) return InternedString(it->second);
  return InternedString(in.add(std::string(text)));
}

InternedString InternedString::find(std::string_view text) {
  Interner& in = interner();
  auto it = in.index.find(text);
  return it == in.index.end() ? InternedString() : InternedString(it->second);
}

std::string_view InternedString::as_str() const { return interner().texts[key_]; }

void InternedString::write_debug(std::string& out) const {
  out += "InternedString(";
  out += std::to_string(key_);
  out += ')';
}

Identifier Identifier::from_text(std::string_view text) {
  if (text.find('_') == std::string_view::npos) return Identifier(InternedString::intern_view(text));
  std::string normalized(text);
  for (char& c : normalized) {
    if (c == '_') c = '-';
  }
  return Identifier(InternedString::intern(std::move(normalized)));
}

Identifier Identifier::from_string(std::string text) {
  if (text.find('_') == std::string::npos) return Identifier(InternedString::intern(std::move(text)));
  for (char& c : text) {
    if (c == '_') c = '-';
  }
  return Identifier(InternedString::intern(std::move(text)));
}

void Identifier::write_debug(std::string& out) const {
  out += "Identifier(";
  debug_quoted(out, as_str());
  out += ')';
}

}  // namespace tovin
