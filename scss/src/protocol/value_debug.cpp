/*
 * Prints a Value tree as structured debug text by driving a DebugWriter through nested begin,
 * field and end calls. The overload at the bottom serves callers outside; it finds the active case
 * and hands it to an overload in the unnamed namespace, and these recurse through lists, maps,
 * keywords and calculations. The writer is the one piece of shared state, so the calls must stay
 * balanced: a field name, then one value for it, and end_struct after the closing special_fields
 * entry.
 */
#include "protocol/debug_writer.h"
#include "protocol/enums.h"
#include "protocol/value.h"

namespace corvane::protocol {

namespace {

// These declarations must stand ahead of the templates below. A template finds functions of the
// unnamed namespace only if they are declared before it, because argument-dependent lookup at
// instantiation does not look in there. A new message type therefore needs a line here as well as
// a definition.
void write_debug(DebugWriter& d, const String& m);
void write_debug(DebugWriter& d, const Number& m);
void write_debug(DebugWriter& d, const RgbColor& m);
void write_debug(DebugWriter& d, const HslColor& m);
void write_debug(DebugWriter& d, const HwbColor& m);
void write_debug(DebugWriter& d, const List& m);
void write_debug(DebugWriter& d, const Entry& m);
void write_debug(DebugWriter& d, const Map& m);
void write_debug(DebugWriter& d, const CompilerFunction& m);
void write_debug(DebugWriter& d, const HostFunction& m);
void write_debug(DebugWriter& d, const ArgumentList& m);
void write_debug(DebugWriter& d, const CalculationValue& m);
void write_debug(DebugWriter& d, const CalculationOperation& m);
void write_debug(DebugWriter& d, const Calculation& m);

template <class M>
void messages(DebugWriter& d, const std::vector<M>& list) {
  // item() runs ahead of each element, so an empty vector yields just the opening and the closing
  // of the list.
  d.begin_list();
  for (const M& m : list) {
    d.item();
    write_debug(d, m);
  }
  d.end_list();
}

template <class M>
void message_field(DebugWriter& d, const Box<M>& box) {
  // An optional submessage is shown as a one-item tuple. debug_optional gets the box's pointer and
  // a callback for the content, so the choice between absent and present is made there, not here.
  d.begin_tuple("MessageField");
  d.item();
  debug_optional(d, box.get(), [&](const M& m) { write_debug(d, m); });
  d.end_tuple();
}

void value_special(DebugWriter& d, const SpecialFields& sf) {
  // Adds a field to whatever struct is open, so it must be called between begin_struct and
  // end_struct. The callers in this code place it last.
  d.field("special_fields");
  write_debug(d, sf);
}

void write_debug(DebugWriter& d, const String& m) {
  d.begin_struct("String");
  d.field("text");
  d.text(m.text);
  d.field("quoted");
  d.boolean(m.quoted);
  value_special(d, m.special_fields);
  d.end_struct();
}

void write_debug(DebugWriter& d, const Number& m) {
  d.begin_struct("Number");
  d.field("value");
  d.floating(m.value);
  d.field("numerators");
  debug_texts(d, m.numerators);
  d.field("denominators");
  debug_texts(d, m.denominators);
  value_special(d, m.special_fields);
  d.end_struct();
}

void write_debug(DebugWriter& d, const RgbColor& m) {
  d.begin_struct("RgbColor");
  d.field("red");
  d.uint(m.red);
  d.field("green");
  d.uint(m.green);
  d.field("blue");
  d.uint(m.blue);
  d.field("alpha");
  d.floating(m.alpha);
  value_special(d, m.special_fields);
  d.end_struct();
}

// Shared body of the two colour types made of doubles. Labels and values are paired by position
// only: names[0] goes with a, names[1] with b, names[2] with c. The array reference fixes the
// label count at three, so a shorter or longer table does not compile.
void four_doubles(DebugWriter& d, const char* name, const char* const (&names)[3], double a, double b,
                  double c, double alpha, const SpecialFields& sf) {
  d.begin_struct(name);
  d.field(names[0]);
  d.floating(a);
  d.field(names[1]);
  d.floating(b);
  d.field(names[2]);
  d.floating(c);
  d.field("alpha");
  d.floating(alpha);
  value_special(d, sf);
  d.end_struct();
}

void write_debug(DebugWriter& d, const HslColor& m) {
  // The order must match the arguments below. Swapping two labels would still compile and would
  // print, say, the saturation under "hue".
  static const char* const kNames[3] = {"hue", "saturation", "lightness"};
  four_doubles(d, "HslColor", kNames, m.hue, m.saturation, m.lightness, m.alpha, m.special_fields);
}

void write_debug(DebugWriter& d, const HwbColor& m) {
  static const char* const kNames[3] = {"hue", "whiteness", "blackness"};
  four_doubles(d, "HwbColor", kNames, m.hue, m.whiteness, m.blackness, m.alpha, m.special_fields);
}

void write_debug(DebugWriter& d, const List& m) {
  d.begin_struct("List");
  d.field("separator");
  // The enum field is passed as its stored value, so the EnumKind has to say which enum that value
  // belongs to.
  write_debug_enum(d, EnumKind::ListSeparator, m.separator);
  d.field("has_brackets");
  d.boolean(m.has_brackets);
  d.field("contents");
  messages(d, m.contents);
  value_special(d, m.special_fields);
  d.end_struct();
}

void write_debug(DebugWriter& d, const Entry& m) {
  d.begin_struct("Entry");
  d.field("key");
  // Key and value are boxes that may be unset, hence message_field rather than a direct
  // write_debug call.
  message_field(d, m.key);
  d.field("value");
  message_field(d, m.value);
  value_special(d, m.special_fields);
  d.end_struct();
}

void write_debug(DebugWriter& d, const Map& m) {
  d.begin_struct("Map");
  d.field("entries");
  messages(d, m.entries);
  value_special(d, m.special_fields);
  d.end_struct();
}

void write_debug(DebugWriter& d, const CompilerFunction& m) {
  d.begin_struct("CompilerFunction");
  d.field("id");
  d.uint(m.id);
  value_special(d, m.special_fields);
  d.end_struct();
}

void write_debug(DebugWriter& d, const HostFunction& m) {
  d.begin_struct("HostFunction");
  d.field("id");
  d.uint(m.id);
  d.field("signature");
  d.text(m.signature);
  value_special(d, m.special_fields);
  d.end_struct();
}

void write_debug(DebugWriter& d, const ArgumentList& m) {
  d.begin_struct("ArgumentList");
  d.field("id");
  d.uint(m.id);
  d.field("separator");
  write_debug_enum(d, EnumKind::ListSeparator, m.separator);
  d.field("contents");
  messages(d, m.contents);
  d.field("keywords");
  d.begin_map();
  // Pairs come out in the map's iteration order. Each one is a single item made of key text, a raw
  // separator and the value, so a key a gives its text, then ": ", then a whole Value struct.
  for (const auto& [key, value] : m.keywords) {
    d.item();
    d.text(key);
    d.raw(": ");
    // The qualified name selects the Value overload of the enclosing namespace, outside the
    // unnamed one.
    protocol::write_debug(d, value);
  }
  d.end_map();
  value_special(d, m.special_fields);
  d.end_struct();
}

void write_debug(DebugWriter& d, const CalculationOperation& m) {
  d.begin_struct("CalculationOperation");
  // The label differs from the member name op because operator is a reserved word in C++.
  d.field("operator");
  write_debug_enum(d, EnumKind::CalculationOperator, m.op);
  d.field("left");
  message_field(d, m.left);
  d.field("right");
  message_field(d, m.right);
  value_special(d, m.special_fields);
  d.end_struct();
}

void write_debug(DebugWriter& d, const CalculationValue& m) {
  using C = CalculationValue;
  d.begin_struct("CalculationValue");
  d.field("value");
  const CalculationValueCase& c = m.value;
  // The switch and std::get use the same index constants, so each get asks for the alternative
  // that is active and cannot throw.
  switch (c.index()) {
    case C::kNone: d.raw("None"); break;
    case C::kNumber: debug_some_case(d, "Number", [&] { write_debug(d, std::get<C::kNumber>(c)); }); break;
    // This case and the interpolation hold plain text, not a message, so they go to text() and
    // have no special_fields of their own.
    case C::kString: debug_some_case(d, "String", [&] { d.text(std::get<C::kString>(c)); }); break;
    case C::kInterpolation:
      debug_some_case(d, "Interpolation", [&] { d.text(std::get<C::kInterpolation>(c)); });
      break;
    case C::kOperation:
      // The box is dereferenced with no has_value test, so selecting this case carries the duty to
      // fill its box. The same holds for the nested calculation.
      debug_some_case(d, "Operation", [&] { write_debug(d, *std::get<C::kOperation>(c)); });
      break;
    case C::kCalculation:
      debug_some_case(d, "Calculation", [&] { write_debug(d, *std::get<C::kCalculation>(c)); });
      break;
  }
  value_special(d, m.special_fields);
  d.end_struct();
}

void write_debug(DebugWriter& d, const Calculation& m) {
  d.begin_struct("Calculation");
  d.field("name");
  d.text(m.name);
  d.field("arguments");
  messages(d, m.arguments);
  value_special(d, m.special_fields);
  d.end_struct();
}

}  // namespace

void write_debug(DebugWriter& d, const Value& m) {
  using V = Value;
  d.begin_struct("Value");
  d.field("value");
  const ValueCase& c = m.value;
  switch (c.index()) {
    case V::kNone: d.raw("None"); break;
    case V::kString: debug_some_case(d, "String", [&] { write_debug(d, std::get<V::kString>(c)); }); break;
    case V::kNumber: debug_some_case(d, "Number", [&] { write_debug(d, std::get<V::kNumber>(c)); }); break;
    case V::kRgbColor: debug_some_case(d, "RgbColor", [&] { write_debug(d, std::get<V::kRgbColor>(c)); }); break;
    case V::kHslColor: debug_some_case(d, "HslColor", [&] { write_debug(d, std::get<V::kHslColor>(c)); }); break;
    // Lists, maps, argument lists and calculations are held through a box and need the extra
    // dereference; the other message cases sit directly in the variant.
    case V::kList: debug_some_case(d, "List", [&] { write_debug(d, *std::get<V::kList>(c)); }); break;
    case V::kMap: debug_some_case(d, "Map", [&] { write_debug(d, *std::get<V::kMap>(c)); }); break;
    case V::kSingleton:
      // A singleton is a bare enum number, so no nested struct is printed for it.
      debug_some_case(d, "Singleton",
                [&] { write_debug_enum(d, EnumKind::Singleton, std::get<V::kSingleton>(c)); });
      break;
    case V::kCompilerFunction:
      debug_some_case(d, "CompilerFunction", [&] { write_debug(d, std::get<V::kCompilerFunction>(c)); });
      break;
    case V::kHostFunction:
      debug_some_case(d, "HostFunction", [&] { write_debug(d, std::get<V::kHostFunction>(c)); });
      break;
    case V::kArgumentList:
      debug_some_case(d, "ArgumentList", [&] { write_debug(d, *std::get<V::kArgumentList>(c)); });
      break;
    case V::kHwbColor: debug_some_case(d, "HwbColor", [&] { write_debug(d, std::get<V::kHwbColor>(c)); }); break;
    case V::kCalculation:
      debug_some_case(d, "Calculation", [&] { write_debug(d, *std::get<V::kCalculation>(c)); });
      break;
  }
  // Printed for the Value itself, in addition to the special_fields that the nested message has
  // already printed.
  value_special(d, m.special_fields);
  d.end_struct();
}

}  // namespace corvane::protocol
