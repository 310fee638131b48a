#pragma once
// Field tables: each protocol message described once, its reader, size and write passes and debug text driven by it.
#include <algorithm>
#include <array>
#include <bit>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "protocol/box.h"
#include "protocol/debug_writer.h"
#include "protocol/enums.h"
#include "protocol/unknown_fields.h"
#include "protocol/wire_reader.h"
#include "protocol/wire_writer.h"

namespace corvane::protocol {

// The table of message M, `Table{name, std::tuple{fields...}}`: the fields in write order,
// which is also their order in the debug text. message_tables.cpp holds the table of every
// message; the functions that it drives, read_message and the others at the end, are found by
// argument-dependent lookup where the Wire of a nested message calls them.
template <class M>
constexpr std::nullptr_t kTable = nullptr;

// How one value of type T travels: the wire type of its tag, its bytes after the tag and its
// debug text. A type without a specialisation is a message; reading one fills it afresh, one
// nesting level deeper.
template <class T>
struct Wire {
  static constexpr WireType type = WireType::LengthDelimited;
  static WireError read(WireReader& r, T& m) {
    WireReader nested("");
    WIRE_TRY(r.enter_message(nested));
    return read_message(nested, m);
  }
  // Records the size of the message, and of every message inside it, for the write pass.
  static uint64_t size(const T& m) {
    uint64_t body = message_size(m);
    return varint_size(body) + body;
  }
  static void write(WireWriter& w, const T& m) {
    w.write_varint(m.special_fields.cached_size);
    write_message(w, m);
  }
  static void debug(DebugWriter& d, const T& m, EnumKind) { debug_message(d, m); }
};

template <class M>
struct Wire<Box<M>> : Wire<M> {
  static WireError read(WireReader& r, Box<M>& box) { return Wire<M>::read(r, box.emplace()); }
  static uint64_t size(const Box<M>& box) { return Wire<M>::size(*box); }
  static void write(WireWriter& w, const Box<M>& box) { Wire<M>::write(w, *box); }
  static void debug(DebugWriter& d, const Box<M>& box, EnumKind) { debug_message(d, *box); }
};

// The varint of a number: int32 and enumerations are sign-extended to ten bytes, as protobuf does.
constexpr uint64_t varint_of(uint32_t v) { return v; }
constexpr uint64_t varint_of(int32_t v) { return static_cast<uint64_t>(static_cast<int64_t>(v)); }
constexpr uint64_t varint_of(bool v) { return v ? 1 : 0; }

// A number or a text, read by `kRead` and shown by `kShow` (an enumeration, whose `kShow` is
// null, by the name of its value where it has one).
template <class T, WireType kType, auto kRead, auto kShow>
struct ScalarWire {
  static constexpr WireType type = kType;
  static WireError read(WireReader& r, T& v) { return (r.*kRead)(v); }
  static uint64_t size(const T& v) {
    if constexpr (kType == WireType::Varint) {
      return varint_size(varint_of(v));
    } else if constexpr (kType == WireType::Fixed64) {
      return 8;
    } else {
      return varint_size(v.size()) + v.size();
    }
  }
  static void write(WireWriter& w, const T& v) {
    if constexpr (kType == WireType::Varint) {
      w.write_varint(varint_of(v));
    } else if constexpr (kType == WireType::Fixed64) {
      w.write_fixed64(std::bit_cast<uint64_t>(v));
    } else {
      w.write_varint(v.size());
      w.write_raw(v);
    }
  }
  static void debug(DebugWriter& d, const T& v, EnumKind names) {
    if constexpr (std::is_null_pointer_v<decltype(kShow)>) {
      write_debug_enum(d, names, v);
    } else {
      (d.*kShow)(v);
    }
  }
};

template <>
struct Wire<uint32_t> : ScalarWire<uint32_t, WireType::Varint, &WireReader::read_uint32, &DebugWriter::uint> {};
template <>
struct Wire<int32_t> : ScalarWire<int32_t, WireType::Varint, &WireReader::read_enum, nullptr> {};
template <>
struct Wire<bool> : ScalarWire<bool, WireType::Varint, &WireReader::read_bool, &DebugWriter::boolean> {};
template <>
struct Wire<double> : ScalarWire<double, WireType::Fixed64, &WireReader::read_double, &DebugWriter::floating> {};
template <>
struct Wire<std::string>
    : ScalarWire<std::string, WireType::LengthDelimited, &WireReader::read_string, &DebugWriter::text> {};

// Calls fn with std::integral_constant<size_t, J> for J from 0 below N until it returns true.
template <class Fn, size_t... J>
constexpr void until_index(Fn&& fn, std::index_sequence<J...>) {
  (fn(std::integral_constant<size_t, J>()) || ...);
}
template <size_t N, class Fn>
constexpr void until_index(Fn&& fn) {
  until_index(fn, std::make_index_sequence<N>());
}

// How a member of type T holds its field's values. One value is left out at its default,
// which compares equal to T{} (-0.0 is left out, NaN is written).
template <class T>
struct Slot {
  using Value = T;
  static T& next(T& v) { return v; }
  template <class Fn>
  static void each(const T& v, Fn&& fn) {
    if (!(v == T{})) fn(v);
  }
  template <class Fn>
  static void debug(DebugWriter&, const T& v, Fn&& show) {
    show(v);
  }
};

// An optional value: a later one on the wire replaces it whole. A message shows as
// MessageField(None) or MessageField(Some(...)), a text as None or Some(...).
template <class T>
concept Optional = requires(const T& v) {
  v.has_value();
};
template <Optional Holder>
struct Slot<Holder> {
  using Value = std::decay_t<decltype(*std::declval<Holder>())>;
  static Value& next(Holder& v) { return v.emplace(); }
  template <class Fn>
  static void each(const Holder& v, Fn&& fn) {
    if (v.has_value()) fn(*v);
  }
  template <class Fn>
  static void debug(DebugWriter& d, const Holder& v, Fn&& show) {
    auto optional = [&] { v.has_value() ? d.tuple("Some", [&] { show(*v); }) : d.raw("None"); };
    if constexpr (requires { v->special_fields; }) {
      d.tuple("MessageField", optional);
    } else {
      optional();
    }
  }
};

// A list: every element is written, defaults too.
template <class T>
struct Slot<std::vector<T>> {
  using Value = T;
  static T& next(std::vector<T>& list) { return list.emplace_back(); }
  template <class Fn>
  static void each(const std::vector<T>& list, Fn&& fn) {
    for (const T& v : list) fn(v);
  }
  template <class Fn>
  static void debug(DebugWriter& d, const std::vector<T>& list, Fn&& show) {
    d.begin_list();
    for (const T& v : list) {
      d.item();
      show(v);
    }
    d.end_list();
  }
};

// A field held in `member`; `names` names the values of an enumeration. A list of numbers is
// also read packed, in one length-delimited field. Like every kind of field, it gives the tags
// it reads, reads one of them, and sizes, writes and shows itself from the message.
template <class M, class T>
struct Field {
  using S = Slot<T>;
  using W = Wire<typename S::Value>;
  static constexpr bool kPackable = W::type == WireType::Varint && std::is_same_v<T, std::vector<typename S::Value>>;

  uint32_t number;
  const char* name;
  T M::*member;
  EnumKind names = EnumKind::None;

  constexpr auto tags() const {
    if constexpr (kPackable) {
      return std::array{tag(number, W::type), tag(number, WireType::LengthDelimited)};
    } else {
      return std::array{tag(number, W::type)};
    }
  }
  WireError read(WireReader& r, M& m, uint32_t t) const {
    if (!kPackable || t == tag(number, W::type)) return W::read(r, S::next(m.*member));
    std::string_view bytes;
    WIRE_TRY(r.read_bytes(bytes));
    WireReader packed(bytes, r.depth());
    while (!packed.at_end()) WIRE_TRY(W::read(packed, S::next(m.*member)));
    return WireError::None;
  }
  uint64_t size(const M& m) const {
    uint64_t total = 0;
    S::each(m.*member, [&](const auto& v) { total += tag_size(number) + W::size(v); });
    return total;
  }
  void write(WireWriter& w, const M& m) const {
    S::each(m.*member, [&](const auto& v) {
      w.write_tag(number, W::type);
      W::write(w, v);
    });
  }
  void debug(DebugWriter& d, const M& m) const {
    S::debug(d, m.*member, [&](const auto& v) { W::debug(d, v, names); });
  }
};

template <class M, class T>
constexpr Field<M, T> field(uint32_t number, const char* name, T M::*member, EnumKind names = EnumKind::None) {
  return {number, name, member, names};
}

struct OneofCase {
  uint32_t number;
  const char* name;  // in the debug text
  EnumKind names = EnumKind::None;
};

// A oneof held as a variant whose first alternative means "not set" and whose others are the
// cases in order. A later case on the wire replaces the one held whole, one of the same kind
// too; a set case is written even at its default.
template <class M, class V, size_t N>
struct Oneof {
  static_assert(std::variant_size_v<V> == N + 1, "a case for every alternative but the first");
  template <size_t J>
  using W = Wire<std::variant_alternative_t<J + 1, V>>;

  const char* name;
  V M::*member;
  std::array<OneofCase, N> cases;

  constexpr auto tags() const {
    std::array<uint32_t, N> tags{};
    until_index<N>([&](auto j) {
      tags[j] = tag(cases[j].number, W<j>::type);
      return false;
    });
    return tags;
  }
  WireError read(WireReader& r, M& m, uint32_t t) const {
    WireError error = WireError::None;
    until_index<N>([&](auto j) {
      if (t != tag(cases[j].number, W<j>::type)) return false;
      error = W<j>::read(r, (m.*member).template emplace<j + 1>());
      return true;
    });
    return error;
  }
  uint64_t size(const M& m) const {
    uint64_t total = 0;
    visit_case(m, [&](const OneofCase& c, const auto& v, auto wire) { total = tag_size(c.number) + wire.size(v); });
    return total;
  }
  void write(WireWriter& w, const M& m) const {
    visit_case(m, [&](const OneofCase& c, const auto& v, auto wire) {
      w.write_tag(c.number, wire.type);
      wire.write(w, v);
    });
  }
  void debug(DebugWriter& d, const M& m) const {
    if ((m.*member).index() == 0) d.raw("None");
    visit_case(m, [&](const OneofCase& c, const auto& v, auto wire) {
      d.tuple("Some", [&] { d.tuple(c.name, [&] { wire.debug(d, v, c.names); }); });
    });
  }

 private:
  // Calls fn with the set case, its value and its Wire; nothing when no case is set.
  template <class Fn>
  void visit_case(const M& m, Fn&& fn) const {
    const V& v = m.*member;
    until_index<N>([&](auto j) {
      if (v.index() != j + 1) return false;
      fn(cases[j], *std::get_if<j + 1>(&v), W<j>());
      return true;
    });
  }
};

template <class M, class V, size_t N>
constexpr Oneof<M, V, N> oneof(const char* name, V M::*member, const OneofCase (&cases)[N]) {
  return {name, member, std::to_array(cases)};
}

template <class... Fields>
struct Table {
  const char* name;
  std::tuple<Fields...> fields;
};
template <class... Fields>
Table(const char*, std::tuple<Fields...>) -> Table<Fields...>;

// For every tag up to the largest that the table of M knows, the position of the field that
// reads it plus one, or 0.
template <class M>
constexpr auto kTagSlots = [] {
  constexpr auto& fields = kTable<M>.fields;
  constexpr uint32_t kEnd =
      std::apply([](const auto&... f) { return std::max({std::ranges::max(f.tags())...}); }, fields);
  std::array<uint8_t, kEnd + 1> slots{};
  until_index<std::tuple_size_v<decltype(kTable<M>.fields)>>([&](auto i) {
    for (uint32_t t : std::get<i>(fields).tags()) slots[t] = i + 1;
    return false;
  });
  return slots;
}();

// The field at `slot` reads the tag: comparisons with consecutive constants, which the
// compiler turns into a jump table as it would the cases of a switch.
template <class M>
WireError read_field(WireReader& r, M& m, uint32_t t, size_t slot) {
  WireError error = WireError::None;
  until_index<std::tuple_size_v<decltype(kTable<M>.fields)>>([&](auto i) {
    if (slot != i + 1) return false;
    error = std::get<i>(kTable<M>.fields).read(r, m, t);
    return true;
  });
  return error;
}

// Reads the fields of `m` up to the end of the reader; a field the table does not know (or a
// known number with another wire type) is kept as an unknown field.
template <class M>
WireError read_message(WireReader& r, M& m) {
  constexpr auto& slots = kTagSlots<M>;
  while (!r.at_end()) {
    uint32_t t = 0;
    WIRE_TRY(r.read_tag(t));
    size_t slot = t < slots.size() ? slots[t] : 0;
    WIRE_TRY(slot ? read_field(r, m, t, slot) : r.read_unknown(t, m.special_fields));
  }
  return WireError::None;
}

template <class M>
uint64_t message_size(const M& m) {
  uint64_t known = std::apply([&](const auto&... f) { return (f.size(m) + ... + 0); }, kTable<M>.fields);
  return m.special_fields.cached_size = known + unknown_fields_size(m.special_fields);
}

// The known fields in table order, then the unknown ones; message_size comes first.
template <class M>
void write_message(WireWriter& w, const M& m) {
  std::apply([&](const auto&... f) { (f.write(w, m), ...); }, kTable<M>.fields);
  write_unknown_fields(w, m.special_fields);
}

template <class M>
void debug_message(DebugWriter& d, const M& m) {
  d.begin_struct(kTable<M>.name);
  std::apply([&](const auto&... f) { ((d.field(f.name), f.debug(d, m)), ...); }, kTable<M>.fields);
  d.field("special_fields");
  write_debug(d, m.special_fields);
  d.end_struct();
}

}  // namespace corvane::protocol
