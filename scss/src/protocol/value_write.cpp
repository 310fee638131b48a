/*
 * Encodes Value trees in the protobuf wire format, where a nested message is preceded by its
 * length. A caller therefore runs compute_size on the root first, which sizes the tree from the
 * leaves up and stores each length, and then write_field, which takes those lengths from the
 * messages while it writes front to back. The message must not change between the two, or lengths
 * and bytes disagree. For the same reason each compute_size and its write_fields must cover the
 * same fields under the same conditions.
 */
#include "protocol/value.h"
#include "protocol/field_codec.h"
#include "protocol/wire_writer.h"

namespace corvane::protocol {

// Every message has a size pass, which records the size in `special_fields.cached_size`, and a
// write pass that emits the fields in field-number order and then the kept unknown fields.
// A field at its default is left out; a set oneof case is always written.

namespace {

// Both sets of declarations must come before the templates below, which can see functions of the
// unnamed namespace only if they are already declared.
uint64_t compute_size(const String& m);
uint64_t compute_size(const Number& m);
uint64_t compute_size(const RgbColor& m);
uint64_t compute_size(const HslColor& m);
uint64_t compute_size(const HwbColor& m);
uint64_t compute_size(const List& m);
uint64_t compute_size(const Entry& m);
uint64_t compute_size(const Map& m);
uint64_t compute_size(const CompilerFunction& m);
uint64_t compute_size(const HostFunction& m);
uint64_t compute_size(const ArgumentList& m);
uint64_t compute_size(const CalculationValue& m);
uint64_t compute_size(const CalculationOperation& m);
uint64_t compute_size(const Calculation& m);

void write_fields(WireWriter& w, const String& m);
void write_fields(WireWriter& w, const Number& m);
void write_fields(WireWriter& w, const RgbColor& m);
void write_fields(WireWriter& w, const HslColor& m);
void write_fields(WireWriter& w, const HwbColor& m);
void write_fields(WireWriter& w, const List& m);
void write_fields(WireWriter& w, const Entry& m);
void write_fields(WireWriter& w, const Map& m);
void write_fields(WireWriter& w, const CompilerFunction& m);
void write_fields(WireWriter& w, const HostFunction& m);
void write_fields(WireWriter& w, const ArgumentList& m);
void write_fields(WireWriter& w, const CalculationValue& m);
void write_fields(WireWriter& w, const CalculationOperation& m);
void write_fields(WireWriter& w, const Calculation& m);

uint64_t value_finish(const SpecialFields& sf, uint64_t size) {
  // Kept unknown bytes count towards the body: 5 bytes of known fields and 3 unknown ones record
  // and return 8. The field's own tag and length prefix are not part of this number; the parent
  // adds them.
  size += unknown_fields_size(sf);
  // The assignment goes through a const reference, so sizing a const message still modifies its
  // bookkeeping.
  sf.cached_size = size;
  return size;
}

// The size of message field `number` holding `m`; records m's own size.
template <class M>
uint64_t value_nested_size(uint32_t number, const M& m) {
  // Adds the tag and the length prefix to the body. A 5-byte body in field 1 takes 1 + 1 + 5 = 7
  // bytes.
  return bytes_field_size(number, compute_size(m));
}

template <class M>
void write_value_nested(WireWriter& w, uint32_t number, const M& m) {
  // Takes the length from the size pass instead of computing it again, which would repeat the work
  // at each level of nesting. A stale or missing cached size would put a wrong length in front of
  // the body.
  w.begin_message_field(number, m.special_fields.cached_size);
  write_fields(w, m);
}

template <class M>
uint64_t messages_size(uint32_t number, const std::vector<M>& list) {
  uint64_t size = 0;
  // An element with only default content is still counted and written, as a tag and a zero length;
  // leaving it out would shorten the list for the reader.
  for (const M& m : list) size += value_nested_size(number, m);
  return size;
}
template <class M>
void write_messages(WireWriter& w, uint32_t number, const std::vector<M>& list) {
  for (const M& m : list) write_value_nested(w, number, m);
}
template <class M>
uint64_t box_size(uint32_t number, const Box<M>& box) {
  // Presence decides, not content: an unset box costs nothing, while a set box holding a default
  // message in a low-numbered field takes 2 bytes. The reader then sets the box again, so the
  // difference survives.
  return box.has_value() ? value_nested_size(number, *box) : 0;
}
template <class M>
void write_box(WireWriter& w, uint32_t number, const Box<M>& box) {
  // Must use the same test as box_size, or the enclosing length would be wrong.
  if (box.has_value()) write_value_nested(w, number, *box);
}

uint64_t compute_size(const String& m) {
  // Text ab with quoted set gives 4 bytes for the text field and 2 for the flag, so 6. Empty and
  // unquoted gives 0 before unknown fields.
  return value_finish(m.special_fields, text_size(1, m.text) + bool_size(2, m.quoted));
}
void write_fields(WireWriter& w, const String& m) {
  write_text(w, 1, m.text);
  write_bool(w, 2, m.quoted);
  write_unknown_fields(w, m.special_fields);
}

uint64_t compute_size(const Number& m) {
  // A value of 1.5 with the single numerator px takes 9 bytes (tag plus 8) and 4 bytes (tag,
  // length, two letters), 13 in total.
  return value_finish(m.special_fields,
                double_size(1, m.value) + texts_size(2, m.numerators) + texts_size(3, m.denominators));
}
void write_fields(WireWriter& w, const Number& m) {
  write_double(w, 1, m.value);
  write_texts(w, 2, m.numerators);
  write_texts(w, 3, m.denominators);
  write_unknown_fields(w, m.special_fields);
}

uint64_t compute_size(const RgbColor& m) {
  // Varints grow with the number: red 255 needs a tag and two bytes. With green and blue at 0,
  // which are left out, and alpha 1.0 at 9 bytes, the body is 12.
  return value_finish(m.special_fields, uint32_size(1, m.red) + uint32_size(2, m.green) +
                                      uint32_size(3, m.blue) + double_size(4, m.alpha));
}
void write_fields(WireWriter& w, const RgbColor& m) {
  write_uint32(w, 1, m.red);
  write_uint32(w, 2, m.green);
  write_uint32(w, 3, m.blue);
  write_double(w, 4, m.alpha);
  write_unknown_fields(w, m.special_fields);
}

// The parameter positions are the field numbers 1 to 4, the same as in write_four_doubles and in
// the reader's merge_four_doubles.
uint64_t four_doubles_size(const SpecialFields& sf, double a, double b, double c, double alpha) {
  return value_finish(sf, double_size(1, a) + double_size(2, b) + double_size(3, c) + double_size(4, alpha));
}
void write_four_doubles(WireWriter& w, const SpecialFields& sf, double a, double b, double c,
                        double alpha) {
  write_double(w, 1, a);
  write_double(w, 2, b);
  write_double(w, 3, c);
  write_double(w, 4, alpha);
  write_unknown_fields(w, sf);
}

uint64_t compute_size(const HslColor& m) {
  // Pass the members in the same order here and in write_fields below. A mismatch can change the
  // size, because a zero double is left out whatever its position, only if a member is dropped or
  // repeated; a mere swap would silently mislabel the values.
  return four_doubles_size(m.special_fields, m.hue, m.saturation, m.lightness, m.alpha);
}
void write_fields(WireWriter& w, const HslColor& m) {
  write_four_doubles(w, m.special_fields, m.hue, m.saturation, m.lightness, m.alpha);
}

uint64_t compute_size(const HwbColor& m) {
  return four_doubles_size(m.special_fields, m.hue, m.whiteness, m.blackness, m.alpha);
}
void write_fields(WireWriter& w, const HwbColor& m) {
  write_four_doubles(w, m.special_fields, m.hue, m.whiteness, m.blackness, m.alpha);
}

uint64_t compute_size(const List& m) {
  return value_finish(m.special_fields, enum_size(1, m.separator) + bool_size(2, m.has_brackets) +
                                      messages_size(3, m.contents));
}
void write_fields(WireWriter& w, const List& m) {
  write_enum(w, 1, m.separator);
  write_bool(w, 2, m.has_brackets);
  write_messages(w, 3, m.contents);
  write_unknown_fields(w, m.special_fields);
}

uint64_t compute_size(const Entry& m) {
  // Both parts are optional, so an entry with neither has an empty body, yet its parent map still
  // writes it.
  return value_finish(m.special_fields, box_size(1, m.key) + box_size(2, m.value));
}
void write_fields(WireWriter& w, const Entry& m) {
  write_box(w, 1, m.key);
  write_box(w, 2, m.value);
  write_unknown_fields(w, m.special_fields);
}

// Entries go out in list order, duplicates included.
uint64_t compute_size(const Map& m) { return value_finish(m.special_fields, messages_size(1, m.entries)); }
void write_fields(WireWriter& w, const Map& m) {
  write_messages(w, 1, m.entries);
  write_unknown_fields(w, m.special_fields);
}

uint64_t compute_size(const CompilerFunction& m) { return value_finish(m.special_fields, uint32_size(1, m.id)); }
void write_fields(WireWriter& w, const CompilerFunction& m) {
  write_uint32(w, 1, m.id);
  write_unknown_fields(w, m.special_fields);
}

uint64_t compute_size(const HostFunction& m) {
  return value_finish(m.special_fields, uint32_size(1, m.id) + text_size(2, m.signature));
}
void write_fields(WireWriter& w, const HostFunction& m) {
  write_uint32(w, 1, m.id);
  write_text(w, 2, m.signature);
  write_unknown_fields(w, m.special_fields);
}

// A keyword pair is a nested message of its own with both key and value always written.
// Its size is not kept anywhere, so the write pass computes it again from the value's
// recorded size.
uint64_t keyword_pair_body(const std::string& key, const Value& value) {
  // Uses bytes_field_size, which counts the key even when it is empty, in line with
  // write_bytes_field below. With key a and a value body of 4 bytes, the pair is 3 + 6 = 9 bytes.
  return bytes_field_size(1, key.size()) + bytes_field_size(2, value.special_fields.cached_size);
}

uint64_t compute_size(const ArgumentList& m) {
  uint64_t size = uint32_size(1, m.id) + enum_size(2, m.separator) + messages_size(3, m.contents);
  for (const auto& [key, value] : m.keywords) {
    // Called for the size it records, not for its result; keyword_pair_body reads that recorded
    // size on the next line, so the order matters.
    compute_size(value);
    // The pair is itself a field of the list, so a 9-byte pair body adds 11 bytes here.
    size += bytes_field_size(4, keyword_pair_body(key, value));
  }
  return value_finish(m.special_fields, size);
}
void write_fields(WireWriter& w, const ArgumentList& m) {
  write_uint32(w, 1, m.id);
  write_enum(w, 2, m.separator);
  write_messages(w, 3, m.contents);
  for (const auto& [key, value] : m.keywords) {
    // The pair has no message object to hold a cached size, so its header is written by hand,
    // followed by exactly the two fields that keyword_pair_body counted.
    w.begin_message_field(4, keyword_pair_body(key, value));
    w.write_bytes_field(1, key);
    // Field 2 carries its own tag and length, taken from the size recorded in the value by the
    // size pass.
    protocol::write_field(w, 2, value);
  }
  write_unknown_fields(w, m.special_fields);
}

uint64_t compute_size(const CalculationValue& m) {
  using C = CalculationValue;
  uint64_t size = 0;
  switch (m.value.index()) {
    case C::kNone: break;
    case C::kNumber: size = value_nested_size(1, std::get<C::kNumber>(m.value)); break;
    // bytes_field_size counts an empty string too, unlike text_size. The 2 bytes it takes tell the
    // reader which case was set; without them an empty string would come back as no case.
    case C::kString: size = bytes_field_size(2, std::get<C::kString>(m.value).size()); break;
    case C::kInterpolation: size = bytes_field_size(3, std::get<C::kInterpolation>(m.value).size()); break;
    // The box is dereferenced without a test, so an active operation or calculation case must have
    // a filled box.
    case C::kOperation: size = value_nested_size(4, *std::get<C::kOperation>(m.value)); break;
    case C::kCalculation: size = value_nested_size(5, *std::get<C::kCalculation>(m.value)); break;
  }
  return value_finish(m.special_fields, size);
}
void write_fields(WireWriter& w, const CalculationValue& m) {
  using C = CalculationValue;
  switch (m.value.index()) {
    case C::kNone: break;
    case C::kNumber: write_value_nested(w, 1, std::get<C::kNumber>(m.value)); break;
    // The unconditional counterpart of bytes_field_size; write_text would drop an empty string and
    // break the recorded length.
    case C::kString: w.write_bytes_field(2, std::get<C::kString>(m.value)); break;
    case C::kInterpolation: w.write_bytes_field(3, std::get<C::kInterpolation>(m.value)); break;
    case C::kOperation: write_value_nested(w, 4, *std::get<C::kOperation>(m.value)); break;
    case C::kCalculation: write_value_nested(w, 5, *std::get<C::kCalculation>(m.value)); break;
  }
  // Runs for each case, kNone included, so a message that has only unknown fields keeps them.
  write_unknown_fields(w, m.special_fields);
}

uint64_t compute_size(const CalculationOperation& m) {
  // The operator is left out at its default number, and each operand only when its box is unset.
  return value_finish(m.special_fields, enum_size(1, m.op) + box_size(2, m.left) + box_size(3, m.right));
}
void write_fields(WireWriter& w, const CalculationOperation& m) {
  write_enum(w, 1, m.op);
  write_box(w, 2, m.left);
  write_box(w, 3, m.right);
  write_unknown_fields(w, m.special_fields);
}

uint64_t compute_size(const Calculation& m) {
  return value_finish(m.special_fields, text_size(1, m.name) + messages_size(2, m.arguments));
}
void write_fields(WireWriter& w, const Calculation& m) {
  write_text(w, 1, m.name);
  write_messages(w, 2, m.arguments);
  write_unknown_fields(w, m.special_fields);
}

}  // namespace

// Sizes the active case, and through it the whole subtree, then records the total for this Value.
// Calling it on the root is enough to prepare the tree for writing.
uint64_t compute_size(const Value& m) {
  using V = Value;
  uint64_t size = 0;
  const ValueCase& c = m.value;
  switch (c.index()) {
    case V::kNone: break;
    case V::kString: size = value_nested_size(1, std::get<V::kString>(c)); break;
    case V::kNumber: size = value_nested_size(2, std::get<V::kNumber>(c)); break;
    case V::kRgbColor: size = value_nested_size(3, std::get<V::kRgbColor>(c)); break;
    case V::kHslColor: size = value_nested_size(4, std::get<V::kHslColor>(c)); break;
    case V::kList: size = value_nested_size(5, *std::get<V::kList>(c)); break;
    case V::kMap: size = value_nested_size(6, *std::get<V::kMap>(c)); break;
    // enum_field_size, not enum_size: a singleton whose number is 0 must still be counted, at 2
    // bytes, or the case would be lost on the wire.
    case V::kSingleton: size = enum_field_size(7, std::get<V::kSingleton>(c)); break;
    case V::kCompilerFunction: size = value_nested_size(8, std::get<V::kCompilerFunction>(c)); break;
    case V::kHostFunction: size = value_nested_size(9, std::get<V::kHostFunction>(c)); break;
    case V::kArgumentList: size = value_nested_size(10, *std::get<V::kArgumentList>(c)); break;
    case V::kHwbColor: size = value_nested_size(11, std::get<V::kHwbColor>(c)); break;
    case V::kCalculation: size = value_nested_size(12, *std::get<V::kCalculation>(c)); break;
  }
  return value_finish(m.special_fields, size);
}

void write_fields(WireWriter& w, const Value& m) {
  using V = Value;
  const ValueCase& c = m.value;
  // Field numbers here must equal those in compute_size and in the reader. Changing one only in
  // the size pass may go unnoticed, since numbers 1 to 15 have one-byte tags and the length stays
  // the same.
  switch (c.index()) {
    case V::kNone: break;
    case V::kString: write_value_nested(w, 1, std::get<V::kString>(c)); break;
    case V::kNumber: write_value_nested(w, 2, std::get<V::kNumber>(c)); break;
    case V::kRgbColor: write_value_nested(w, 3, std::get<V::kRgbColor>(c)); break;
    case V::kHslColor: write_value_nested(w, 4, std::get<V::kHslColor>(c)); break;
    case V::kList: write_value_nested(w, 5, *std::get<V::kList>(c)); break;
    case V::kMap: write_value_nested(w, 6, *std::get<V::kMap>(c)); break;
    // Written even when the number is 0, matching the size pass.
    case V::kSingleton: w.write_enum_field(7, std::get<V::kSingleton>(c)); break;
    case V::kCompilerFunction: write_value_nested(w, 8, std::get<V::kCompilerFunction>(c)); break;
    case V::kHostFunction: write_value_nested(w, 9, std::get<V::kHostFunction>(c)); break;
    case V::kArgumentList: write_value_nested(w, 10, *std::get<V::kArgumentList>(c)); break;
    case V::kHwbColor: write_value_nested(w, 11, std::get<V::kHwbColor>(c)); break;
    case V::kCalculation: write_value_nested(w, 12, *std::get<V::kCalculation>(c)); break;
  }
  write_unknown_fields(w, m.special_fields);
}

void write_field(WireWriter& w, uint32_t number, const Value& v) {
  // Requires that compute_size has run on v, or on a message containing it, since the last change;
  // nothing is measured here.
  w.begin_message_field(number, v.special_fields.cached_size);
  write_fields(w, v);
}

}  // namespace corvane::protocol
