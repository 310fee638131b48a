#include "ast/interpolation.h"

#include "ast/debug_fields.h"

namespace tovin {
namespace {

void append_utf8(std::string& out, char32_t ch) {
  if (ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) ch = 0xFFFD;
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (ch >> 18));
    out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
}

bool is_hex_digit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

}  // namespace

void InterpolationPart::write_debug(std::string& out) const {
  if (const std::string* text = as_string()) {
    debug::Tuple(out, "String").field(*text).finish();
  } else {
    debug::Tuple(out, "Expr").field(*as_expr()).finish();
  }
}

Interpolation Interpolation::new_plain(std::string text) {
  Interpolation result;
  result.contents.emplace_back(std::move(text));
  return result;
}

void Interpolation::add_char(char32_t ch) {
  if (contents.empty() || !contents.back().as_string()) contents.emplace_back(std::string());
  append_utf8(std::get<0>(contents.back().value), ch);
}

void Interpolation::add_string(std::string_view text) {
  if (contents.empty() || !contents.back().as_string()) contents.emplace_back(std::string());
  std::get<0>(contents.back().value) += text;
}

void Interpolation::add_interpolation(Interpolation other) {
  if (contents.empty()) {
    contents = std::move(other.contents);
    return;
  }
  contents.reserve(contents.size() + other.contents.size());
  for (InterpolationPart& part : other.contents) contents.push_back(std::move(part));
}

std::optional<std::string_view> Interpolation::as_plain() const {
  if (contents.empty()) return std::string_view();
  if (contents.size() == 1) {
    if (const std::string* text = contents.front().as_string()) return std::string_view(*text);
  }
  return std::nullopt;
}

std::string_view Interpolation::initial_plain_text() const {
  if (contents.empty()) return {};
  const std::string* text = contents.front().as_string();
  return text ? std::string_view(*text) : std::string_view();
}

std::string_view Interpolation::trailing_plain_text() const {
  if (contents.empty()) return {};
  const std::string* text = contents.back().as_string();
  return text ? std::string_view(*text) : std::string_view();
}

void Interpolation::write_debug(std::string& out) const {
  debug::Record(out, "Interpolation").field("contents", contents).finish();
}

bool is_hex_color_text(const Interpolation& interpolation) {
  std::optional<std::string_view> text = interpolation.as_plain();
  if (!text) return false;
  size_t n = text->size();
  if (n != 3 && n != 4 && n != 6 && n != 8) return false;
  for (char c : *text) {
    if (!is_hex_digit(c)) return false;
  }
  return true;
}

}  // namespace tovin
