#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "error/result.h"
#include "utils/rc.h"
#include "utils/small_block_pool.h"
#include "value/calculation.h"
#include "value/color.h"
#include "value/number.h"
#include "value/value_enums.h"

namespace tovin {

struct ListData;
struct StringData;
class SassMap;   // value/sass_map.h
class ArgList;   // value/arg_list.h
struct SassFunction;  // value/function.h

// A Sass value. Small (a number inline, everything else behind one shared handle) so that it is
// cheap to copy; lists, texts, maps and the other records are immutable once shared, so a copy
// behaves as a deep copy. Walks over nested values (equality, blankness, unquoting, debug text,
// destruction) run iteratively and take constant stack at any depth.
class SassValue {
 public:
  enum class Kind : uint8_t {
    True, False, Null, Dimension, List, Color, String, Map, ArgList, FunctionRef, Calculation,
  };

  // Null.
  SassValue() = default;
  SassValue(SassNumber n) : data_(std::in_place_index<3>, std::move(n)) {}

  static SassValue true_value() { return SassValue(Data(std::in_place_index<0>)); }
  static SassValue false_value() { return SassValue(Data(std::in_place_index<1>)); }
  static SassValue boolean(bool b) { return b ? true_value() : false_value(); }
  static SassValue null() { return SassValue(); }
  static SassValue number(double value, Unit unit = {}) { return SassValue(SassNumber(value, std::move(unit))); }
  static SassValue number(SassNumber n) { return SassValue(std::move(n)); }
  static SassValue list(std::vector<SassValue> elems, ListSeparator sep,
                        Brackets brackets = Brackets::None);
  static SassValue color(Color c);
  static SassValue color(ColorPtr c);
  static SassValue string(std::string text, QuoteKind quote);
  static SassValue quoted(std::string text) { return string(std::move(text), QuoteKind::Quoted); }
  static SassValue unquoted(std::string text) { return string(std::move(text), QuoteKind::None); }
  static SassValue map(SassMap m);
  static SassValue map(Rc<const SassMap> m);
  static SassValue arg_list(ArgList a);
  static SassValue arg_list(Rc<const ArgList> a);
  static SassValue function(SassFunction f);
  static SassValue function(Rc<const SassFunction> f);
  static SassValue calculation(SassCalculation c);
  static SassValue calculation(Rc<const SassCalculation> c);

  Kind kind() const { return static_cast<Kind>(data_.index()); }
  bool is_null() const { return kind() == Kind::Null; }
  bool is_number() const { return kind() == Kind::Dimension; }
  bool is_list() const { return kind() == Kind::List; }
  bool is_string() const { return kind() == Kind::String; }

  // Accessors; each requires the matching kind.
  const SassNumber& as_number() const { return std::get<3>(data_); }
  const std::vector<SassValue>& list_elems() const;
  ListSeparator list_separator() const { return std::get<4>(data_).sep; }
  Brackets list_brackets() const { return std::get<4>(data_).brackets; }
  const Color& as_color() const { return *std::get<5>(data_); }
  const ColorPtr& color_ptr() const { return std::get<5>(data_); }
  const std::string& string_text() const;
  QuoteKind string_quote() const { return std::get<6>(data_).quote; }
  const SassMap& as_map() const;
  const Rc<const SassMap>& map_ptr() const { return std::get<7>(data_); }
  const ArgList& as_arg_list() const;
  const Rc<const ArgList>& arg_list_ptr() const { return std::get<8>(data_); }
  const SassFunction& as_function() const;
  const Rc<const SassFunction>& function_ptr() const { return std::get<9>(data_); }
  const SassCalculation& as_calculation() const { return *std::get<10>(data_); }
  const Rc<const SassCalculation>& calculation_ptr() const { return std::get<10>(data_); }

  // Value equality (`==`): numbers with converted fuzzy values, strings ignoring quotes,
  // lists by separator, brackets and elements, maps ignoring order, an argument list equal to
  // a comma list (one direction only), colours channel-wise.
  bool equals(const SassValue& other) const;
  bool not_equals(const SassValue& other) const { return !equals(other); }
  // Null, an unquoted empty string, an unbracketed list of blank elements, a non-empty
  // argument list of blank elements.
  bool is_blank() const;
  // Strings unquoted, lists unquoted element by element; everything else unchanged.
  SassValue unquote() const;
  // The value's elements as a list: list elements, map entries as key/value pairs, argument
  // list elements, or the value itself.
  std::vector<SassValue> as_list() const;
  // A list's own separator; Comma for maps and argument lists; Space otherwise.
  ListSeparator separator() const;

  void write_debug(std::string& out) const;
  std::string debug_text() const {
    std::string out;
    write_debug(out);
    return out;
  }

 private:
  struct TrueTag {};
  struct FalseTag {};
  struct NullTag {};
  struct ListRep {
    Rc<const ListData> elems;  // null for an empty list
    ListSeparator sep;
    Brackets brackets;
  };
  struct StringRep {
    Rc<const StringData> text;  // null for the empty text
    QuoteKind quote;
  };
  using Data = std::variant<TrueTag, FalseTag, NullTag, SassNumber, ListRep, ColorPtr, StringRep,
                            Rc<const SassMap>, Rc<const ArgList>, Rc<const SassFunction>,
                            Rc<const SassCalculation>>;
  explicit SassValue(Data d) : data_(std::move(d)) {}

  Data data_{std::in_place_index<2>};
};

struct ListData : PooledRcObject {
  explicit ListData(std::vector<SassValue> e) : elems(std::move(e)) {}
  std::vector<SassValue> elems;
};

struct StringData : PooledRcObject {
  explicit StringData(std::string t) : text(std::move(t)) {}
  std::string text;
};

namespace detail {
extern const std::vector<SassValue> kNoValues;
extern const std::string kNoText;
}  // namespace detail

inline const std::vector<SassValue>& SassValue::list_elems() const {
  const auto& rep = std::get<4>(data_);
  return rep.elems ? rep.elems->elems : detail::kNoValues;
}

inline const std::string& SassValue::string_text() const {
  const auto& rep = std::get<6>(data_);
  return rep.text ? rep.text->text : detail::kNoText;
}

}  // namespace tovin
