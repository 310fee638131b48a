/*
 * Decodes Value trees from the protobuf wire format. Each merge_from loops over its reader until
 * the end, reads a tag and dispatches on it; nested messages get a reader of their own limited to
 * their bytes, and the recursion follows the message structure. Fields merge into the target, so
 * what is not in the input keeps its earlier content, and read_value clears its target first to
 * avoid that. The first error stops the whole read and leaves the target partly filled.
 */
#include "protocol/value.h"
#include "protocol/wire_reader.h"

namespace corvane::protocol {

namespace {

// These helpers are constexpr so that they can serve as case labels. Number and wire type are
// matched together: by the protobuf rule of number times 8 plus type, kValueVarint(2) is 16 and
// kValueDelimited(2) is 18. A known number with an unexpected type therefore matches no case and
// is handled as an unknown field.
constexpr uint32_t kValueVarint(uint32_t n) { return tag(n, WireType::Varint); }
constexpr uint32_t kValueFixed64(uint32_t n) { return tag(n, WireType::Fixed64); }
constexpr uint32_t kValueDelimited(uint32_t n) { return tag(n, WireType::LengthDelimited); }

// Must precede the templates, which look up the overloads of the unnamed namespace at their own
// definition. The Value overload is found through its argument's namespace instead.
WireError merge_from(WireReader& r, String& m);
WireError merge_from(WireReader& r, Number& m);
WireError merge_from(WireReader& r, RgbColor& m);
WireError merge_from(WireReader& r, HslColor& m);
WireError merge_from(WireReader& r, HwbColor& m);
WireError merge_from(WireReader& r, List& m);
WireError merge_from(WireReader& r, Entry& m);
WireError merge_from(WireReader& r, Map& m);
WireError merge_from(WireReader& r, CompilerFunction& m);
WireError merge_from(WireReader& r, HostFunction& m);
WireError merge_from(WireReader& r, ArgumentList& m);
WireError merge_from(WireReader& r, CalculationValue& m);
WireError merge_from(WireReader& r, CalculationOperation& m);
WireError merge_from(WireReader& r, Calculation& m);

// Reads a length-delimited message field into `m`, one nesting level deeper.
template <class M>
WireError read_value_nested(WireReader& r, M& m) {
  // The reader built here is a placeholder that enter_message points at the field's bytes. The
  // merge loop then ends where the nested message ends, not where r does.
  WireReader nested("");
  WIRE_TRY(r.enter_message(nested));
  return merge_from(nested, m);
}

template <class M>
WireError read_nested_box(WireReader& r, Box<M>& box) {
  // emplace() runs before any byte is read, so a field of length zero still leaves the box set,
  // which keeps it distinct from an absent field. A second occurrence starts from a fresh message
  // instead of merging into the first.
  return read_value_nested(r, box.emplace());
}

template <class M>
WireError append_nested(WireReader& r, std::vector<M>& list) {
  // The element is added first and then filled in place, so a failing read leaves a partial last
  // element behind. Filling it touches only its own members, so the reference stays valid.
  return read_value_nested(r, list.emplace_back());
}

WireError append_string(WireReader& r, std::vector<std::string>& list) {
  return r.read_string(list.emplace_back());
}

WireError merge_from(WireReader& r, String& m) {
  // Empty input is valid: the loop does not run and the message keeps the content it had on entry.
  while (!r.at_end()) {
    uint32_t t = 0;
    WIRE_TRY(r.read_tag(t));
    switch (t) {
      case kValueDelimited(1): WIRE_TRY(r.read_string(m.text)); break;
      case kValueVarint(2): WIRE_TRY(r.read_bool(m.quoted)); break;
      // A tag with no case here is stored with the message, and the write pass emits it again, so
      // fields from a peer with a larger schema survive a round trip.
      default: WIRE_TRY(r.read_unknown(t, m.special_fields));
    }
  }
  return WireError::None;
}

WireError merge_from(WireReader& r, Number& m) {
  while (!r.at_end()) {
    uint32_t t = 0;
    WIRE_TRY(r.read_tag(t));
    switch (t) {
      case kValueFixed64(1): WIRE_TRY(r.read_double(m.value)); break;
      // Repeated fields arrive as one record per element, so each record appends. Two records px
      // and em give two numerators, in arrival order.
      case kValueDelimited(2): WIRE_TRY(append_string(r, m.numerators)); break;
      case kValueDelimited(3): WIRE_TRY(append_string(r, m.denominators)); break;
      default: WIRE_TRY(r.read_unknown(t, m.special_fields));
    }
  }
  return WireError::None;
}

WireError merge_from(WireReader& r, RgbColor& m) {
  while (!r.at_end()) {
    uint32_t t = 0;
    WIRE_TRY(r.read_tag(t));
    switch (t) {
      // Channels are stored as decoded, with no clamping to a colour range at this point.
      case kValueVarint(1): WIRE_TRY(r.read_uint32(m.red)); break;
      case kValueVarint(2): WIRE_TRY(r.read_uint32(m.green)); break;
      case kValueVarint(3): WIRE_TRY(r.read_uint32(m.blue)); break;
      case kValueFixed64(4): WIRE_TRY(r.read_double(m.alpha)); break;
      default: WIRE_TRY(r.read_unknown(t, m.special_fields));
    }
  }
  return WireError::None;
}

// HslColor and HwbColor: four doubles.
template <class M>
WireError merge_four_doubles(WireReader& r, M& m, double M::*a, double M::*b, double M::*c) {
  while (!r.at_end()) {
    uint32_t t = 0;
    WIRE_TRY(r.read_tag(t));
    switch (t) {
      // The member pointers bind fields 1 to 3 to whichever doubles the caller names. Alpha is
      // field 4 in both types and is reached by name, so M must have members called alpha and
      // special_fields.
      case kValueFixed64(1): WIRE_TRY(r.read_double(m.*a)); break;
      case kValueFixed64(2): WIRE_TRY(r.read_double(m.*b)); break;
      case kValueFixed64(3): WIRE_TRY(r.read_double(m.*c)); break;
      case kValueFixed64(4): WIRE_TRY(r.read_double(m.alpha)); break;
      default: WIRE_TRY(r.read_unknown(t, m.special_fields));
    }
  }
  return WireError::None;
}

WireError merge_from(WireReader& r, HslColor& m) {
  // The argument order is the wire order: hue is field 1, saturation 2, lightness 3. It has to
  // agree with the order used when writing, and a swap would compile because the members share one
  // type.
  return merge_four_doubles(r, m, &HslColor::hue, &HslColor::saturation, &HslColor::lightness);
}

WireError merge_from(WireReader& r, HwbColor& m) {
  return merge_four_doubles(r, m, &HwbColor::hue, &HwbColor::whiteness, &HwbColor::blackness);
}

WireError merge_from(WireReader& r, List& m) {
  while (!r.at_end()) {
    uint32_t t = 0;
    WIRE_TRY(r.read_tag(t));
    switch (t) {
      case kValueVarint(1): WIRE_TRY(r.read_enum(m.separator)); break;
      case kValueVarint(2): WIRE_TRY(r.read_bool(m.has_brackets)); break;
      // Each record adds one element, so the contents may be mixed with other fields on the wire
      // without losing their order.
      case kValueDelimited(3): WIRE_TRY(append_nested(r, m.contents)); break;
      default: WIRE_TRY(r.read_unknown(t, m.special_fields));
    }
  }
  return WireError::None;
}

WireError merge_from(WireReader& r, Entry& m) {
  while (!r.at_end()) {
    uint32_t t = 0;
    WIRE_TRY(r.read_tag(t));
    switch (t) {
      // Key and value are independent of each other; whichever is missing leaves its box as it
      // was, which for a new entry means unset.
      case kValueDelimited(1): WIRE_TRY(read_nested_box(r, m.key)); break;
      case kValueDelimited(2): WIRE_TRY(read_nested_box(r, m.value)); break;
      default: WIRE_TRY(r.read_unknown(t, m.special_fields));
    }
  }
  return WireError::None;
}

WireError merge_from(WireReader& r, Map& m) {
  while (!r.at_end()) {
    uint32_t t = 0;
    WIRE_TRY(r.read_tag(t));
    switch (t) {
      // Entries are kept as a list with no look at their keys, so duplicates stay, in order.
      // Keywords below behave differently.
      case kValueDelimited(1): WIRE_TRY(append_nested(r, m.entries)); break;
      default: WIRE_TRY(r.read_unknown(t, m.special_fields));
    }
  }
  return WireError::None;
}

WireError merge_from(WireReader& r, CompilerFunction& m) {
  while (!r.at_end()) {
    uint32_t t = 0;
    WIRE_TRY(r.read_tag(t));
    switch (t) {
      case kValueVarint(1): WIRE_TRY(r.read_uint32(m.id)); break;
      default: WIRE_TRY(r.read_unknown(t, m.special_fields));
    }
  }
  return WireError::None;
}

WireError merge_from(WireReader& r, HostFunction& m) {
  while (!r.at_end()) {
    uint32_t t = 0;
    WIRE_TRY(r.read_tag(t));
    switch (t) {
      case kValueVarint(1): WIRE_TRY(r.read_uint32(m.id)); break;
      case kValueDelimited(2): WIRE_TRY(r.read_string(m.signature)); break;
      default: WIRE_TRY(r.read_unknown(t, m.special_fields));
    }
  }
  return WireError::None;
}

// One `keywords` pair: a missing key is the empty text, a missing value a value with no case;
// anything else inside the pair is skipped. A repeated key replaces the value.
WireError read_keyword(WireReader& r, KeywordMap& keywords) {
  WireReader pair("");
  WIRE_TRY(r.enter_message(pair));
  // Key and value are collected in locals and stored only once the pair has been read to its end.
  // They may thus come in either order, and a pair that fails halfway leaves the map unchanged.
  std::string key;
  Value value;
  SpecialFields skipped;
  while (!pair.at_end()) {
    uint32_t t = 0;
    WIRE_TRY(pair.read_tag(t));
    switch (t) {
      case kValueDelimited(1): WIRE_TRY(pair.read_string(key)); break;
      // read_value resets its target, so a value repeated within one pair replaces the earlier one
      // completely.
      case kValueDelimited(2): WIRE_TRY(read_value(pair, value)); break;
      default:
        WIRE_TRY(pair.read_unknown(t, skipped));
        // read_unknown needs somewhere to put the bytes; clearing after each field keeps the
        // scratch storage from growing with the junk in a pair.
        skipped.unknown_fields.clear();
    }
  }
  // A plain insert would keep the first value of a repeated key. With a=1 followed by a=2, this
  // leaves a=2.
  keywords.insert_or_assign(std::move(key), std::move(value));
  return WireError::None;
}

WireError merge_from(WireReader& r, ArgumentList& m) {
  while (!r.at_end()) {
    uint32_t t = 0;
    WIRE_TRY(r.read_tag(t));
    switch (t) {
      case kValueVarint(1): WIRE_TRY(r.read_uint32(m.id)); break;
      case kValueVarint(2): WIRE_TRY(r.read_enum(m.separator)); break;
      case kValueDelimited(3): WIRE_TRY(append_nested(r, m.contents)); break;
      // Each field 4 record is one pair, so a map of three keywords arrives as three records.
      case kValueDelimited(4): WIRE_TRY(read_keyword(r, m.keywords)); break;
      default: WIRE_TRY(r.read_unknown(t, m.special_fields));
    }
  }
  return WireError::None;
}

WireError merge_from(WireReader& r, CalculationValue& m) {
  using C = CalculationValue;
  while (!r.at_end()) {
    uint32_t t = 0;
    WIRE_TRY(r.read_tag(t));
    switch (t) {
      // emplace() discards the previous case before the new one is read, so with a number followed
      // by a string only the string remains.
      case kValueDelimited(1): WIRE_TRY(read_value_nested(r, m.value.emplace<C::kNumber>())); break;
      case kValueDelimited(2): WIRE_TRY(r.read_string(m.value.emplace<C::kString>())); break;
      // String and interpolation both hold std::string, so only the index tells them apart;
      // selecting by type would be ambiguous.
      case kValueDelimited(3): WIRE_TRY(r.read_string(m.value.emplace<C::kInterpolation>())); break;
      // Two steps: the outer emplace selects the case with a new box, then read_nested_box fills
      // that box before decoding. The case is thus never left with an unfilled box by a failed
      // read of the content.
      case kValueDelimited(4): WIRE_TRY(read_nested_box(r, m.value.emplace<C::kOperation>())); break;
      case kValueDelimited(5): WIRE_TRY(read_nested_box(r, m.value.emplace<C::kCalculation>())); break;
      default: WIRE_TRY(r.read_unknown(t, m.special_fields));
    }
  }
  return WireError::None;
}

WireError merge_from(WireReader& r, CalculationOperation& m) {
  while (!r.at_end()) {
    uint32_t t = 0;
    WIRE_TRY(r.read_tag(t));
    switch (t) {
      case kValueVarint(1): WIRE_TRY(r.read_enum(m.op)); break;
      case kValueDelimited(2): WIRE_TRY(read_nested_box(r, m.left)); break;
      case kValueDelimited(3): WIRE_TRY(read_nested_box(r, m.right)); break;
      default: WIRE_TRY(r.read_unknown(t, m.special_fields));
    }
  }
  return WireError::None;
}

WireError merge_from(WireReader& r, Calculation& m) {
  while (!r.at_end()) {
    uint32_t t = 0;
    WIRE_TRY(r.read_tag(t));
    switch (t) {
      case kValueDelimited(1): WIRE_TRY(r.read_string(m.name)); break;
      // Arguments are appended in wire order, which is also the order in which they are written
      // back.
      case kValueDelimited(2): WIRE_TRY(append_nested(r, m.arguments)); break;
      default: WIRE_TRY(r.read_unknown(t, m.special_fields));
    }
  }
  return WireError::None;
}

}  // namespace

WireError merge_from(WireReader& r, Value& m) {
  using V = Value;
  while (!r.at_end()) {
    uint32_t t = 0;
    WIRE_TRY(r.read_tag(t));
    // A later case replaces an earlier one, also one of the same kind.
    switch (t) {
      // The field numbers are the wire contract and must match those in the write code. Light
      // messages live directly in the variant and use read_value_nested; those held in a box use
      // read_nested_box.
      case kValueDelimited(1): WIRE_TRY(read_value_nested(r, m.value.emplace<V::kString>())); break;
      case kValueDelimited(2): WIRE_TRY(read_value_nested(r, m.value.emplace<V::kNumber>())); break;
      case kValueDelimited(3): WIRE_TRY(read_value_nested(r, m.value.emplace<V::kRgbColor>())); break;
      case kValueDelimited(4): WIRE_TRY(read_value_nested(r, m.value.emplace<V::kHslColor>())); break;
      case kValueDelimited(5): WIRE_TRY(read_nested_box(r, m.value.emplace<V::kList>())); break;
      case kValueDelimited(6): WIRE_TRY(read_nested_box(r, m.value.emplace<V::kMap>())); break;
      case kValueVarint(7): {
        // The number is decoded into a local first, so if that fails the earlier case is still in
        // place. The message cases above switch the case before they read.
        int32_t singleton = 0;
        WIRE_TRY(r.read_enum(singleton));
        m.value.emplace<V::kSingleton>(singleton);
        break;
      }
      case kValueDelimited(8): WIRE_TRY(read_value_nested(r, m.value.emplace<V::kCompilerFunction>())); break;
      case kValueDelimited(9): WIRE_TRY(read_value_nested(r, m.value.emplace<V::kHostFunction>())); break;
      case kValueDelimited(10): WIRE_TRY(read_nested_box(r, m.value.emplace<V::kArgumentList>())); break;
      case kValueDelimited(11): WIRE_TRY(read_value_nested(r, m.value.emplace<V::kHwbColor>())); break;
      case kValueDelimited(12): WIRE_TRY(read_nested_box(r, m.value.emplace<V::kCalculation>())); break;
      // Unknown fields do not touch the case, so a new Value that receives nothing else stays at
      // kNone.
      default: WIRE_TRY(r.read_unknown(t, m.special_fields));
    }
  }
  return WireError::None;
}

WireError read_value(WireReader& r, Value& v) {
  // Drops the old case and the old unknown fields, which the merge alone would keep. The reader
  // must stand just after the field's tag, as it does in read_keyword.
  v = Value();
  return read_value_nested(r, v);
}

}  // namespace corvane::protocol
