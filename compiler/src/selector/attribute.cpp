/*
 * Turns an attribute selector into a hash, CSS text and debug text. Writing asks
 * is_bare_attribute_value(), which decodes the value as UTF-8, whether the value can stand bare or
 * must be quoted. Hashing and writing leave the span out; only the debug text shows it. The
 * operator's CSS spelling and its debug name come from two separate switches, so a new operator
 * needs a case in both.
 */
#include "selector/attribute.h"

#include <unicode/uchar.h>

#include "selector/selector_hash.h"
#include "utils/chars.h"
#include "utils/css_quoted_string.h"
#include "utils/debug_text.h"
#include "utils/utf8.h"

namespace tovin {
namespace {

std::string_view operator_text(AttributeOp op) {
  switch (op) {
    case AttributeOp::Any: return "";
    case AttributeOp::Equals: return "=";
    case AttributeOp::Include: return "~=";
    case AttributeOp::Dash: return "|=";
    case AttributeOp::Prefix: return "^=";
    case AttributeOp::Suffix: return "$=";
    case AttributeOp::Contains: return "*=";
  }
  return "";
}

std::string_view operator_name(AttributeOp op) {
  switch (op) {
    case AttributeOp::Any: return "Any";
    case AttributeOp::Equals: return "Equals";
    case AttributeOp::Include: return "Include";
    case AttributeOp::Dash: return "Dash";
    case AttributeOp::Prefix: return "Prefix";
    case AttributeOp::Suffix: return "Suffix";
    case AttributeOp::Contains: return "Contains";
  }
  return "";
}

// Unicode general categories Nd, Nl and No.
bool is_numeric(uint32_t ch) {
  if (ch < 0x80) return is_ascii_digit(ch);
  switch (u_charType(static_cast<UChar32>(ch))) {
    case U_DECIMAL_DIGIT_NUMBER:
    case U_LETTER_NUMBER:
    case U_OTHER_NUMBER:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool is_bare_attribute_value(std::string_view value) {
  const auto* p = reinterpret_cast<const unsigned char*>(value.data());
  const auto* end = p + value.size();
  bool first = true;
  while (p < end) {
    uint32_t ch = 0;
    uint32_t len = decode_utf8(p, end, ch);
    if (len == 0) return false;
    // The conditional spans the whole test: the first character must be a name start and not
    // numeric, a later one need only be a name character. So "a1" is bare, while "1a" and a value
    // starting with U+2160, a letter number, are quoted.
    if (first ? !is_name_start(ch) || is_numeric(ch) : !is_name(ch)) return false;
    first = false;
    p += len;
  }
  // Still true for an empty value, which therefore gets quotes.
  return !first;
}

void Attribute::hash(SelectorHasher& hasher) const {
  attr.hash(hasher);
  hasher.add_text(value);
  // Bit 32 marks a modifier as present: "i" (0x69) adds 0x100000069, and no code point adds the 0
  // that stands for no modifier.
  hasher.add(modifier ? uint64_t{1} << 32 | *modifier : 0);
  hasher.add(static_cast<uint64_t>(op));
}

void Attribute::write(std::string& out) const {
  out += '[';
  attr.write(out);
  if (op != AttributeOp::Any) {
    out += operator_text(op);
    if (is_bare_attribute_value(value)) {
      out += value;
    } else {
      // Quoted exactly as a quoted string value is written.
      append_css_quoted_string(out, value);
    }
    if (modifier) {
      out += ' ';
      append_utf8(out, *modifier);
    }
  }
  out += ']';
}

void Attribute::write_debug(std::string& out) const {
  out += "Attribute { attr: ";
  attr.write_debug(out);
  out += ", value: ";
  debug_quoted(out, value);
  out += ", modifier: ";
  if (modifier) {
    out += "Some('";
    std::string ch;
    append_utf8(ch, *modifier);
    if (ch == "'" || ch == "\\") out += '\\';
    out += ch;
    out += "')";
  } else {
    out += "None";
  }
  out += ", op: ";
  out += operator_name(op);
  out += ", span: ";
  span.write_debug(out);
  out += " }";
}

}  // namespace tovin
