#pragma once
// SassValue, the small copyable value every expression evaluates to.
#include <cstdint>
#include <string>
#include <new>
#include <string_view>
#include <utility>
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
  SassValue() noexcept : words_{} {}
  SassValue(SassNumber n) : words_{}, kind_(Kind::Dimension) { ::new (static_cast<void*>(&number_)) SassNumber(std::move(n)); }
  SassValue(const SassValue& other) : words_{}, kind_(other.kind_) { copy_rep(other); }
  SassValue(SassValue&& other) noexcept : words_{}, kind_(other.kind_) { move_rep(other); }
  // A record of the same kind is assigned (its handle takes the new one before it lets go of
  // the old); a value of another kind is taken first, since `other` may live in a record this
  // value holds (a list assigned its own element).
  SassValue& operator=(const SassValue& other) {
    if (kind_ == other.kind_) {
      if (kind_ == Kind::Dimension) {
        number_ = other.number_;
      } else if (has_handle()) {
        handle_ = other.handle_;
      }
    } else {
      SassValue copy(other);
      replace_with(copy);
    }
    return *this;
  }
  SassValue& operator=(SassValue&& other) noexcept {
    if (kind_ == other.kind_) {
      if (kind_ == Kind::Dimension) {
        number_ = std::move(other.number_);
      } else if (has_handle()) {
        handle_ = std::move(other.handle_);
      }
    } else {
      SassValue taken(std::move(other));
      replace_with(taken);
    }
    return *this;
  }
  ~SassValue() { destroy_rep(); }

  // The value moved out, null left in its place: cheaper than an exchange with a null, which
  // assigns across kinds.
  SassValue take() noexcept {
    SassValue out(std::move(*this));
    destroy_rep();
    kind_ = Kind::Null;
    return out;
  }

  static SassValue true_value() { return SassValue(Kind::True); }
  static SassValue false_value() { return SassValue(Kind::False); }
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

  Kind kind() const { return kind_; }
  bool is_null() const { return kind() == Kind::Null; }
  bool is_number() const { return kind() == Kind::Dimension; }
  bool is_list() const { return kind() == Kind::List; }
  bool is_string() const { return kind() == Kind::String; }

  // Accessors; each requires the matching kind.
  const SassNumber& as_number() const { return number_; }
  const std::vector<SassValue>& list_elems() const;
  // The list's elements, moved out of the record when this value is its only holder (the value
  // is left null), else copied.
  std::vector<SassValue> take_list_elems() &&;
  ListSeparator list_separator() const { return static_cast<ListSeparator>(handle_.first); }
  Brackets list_brackets() const { return static_cast<Brackets>(handle_.second); }
  const Color& as_color() const { return *static_cast<const Color*>(handle_.record.get()); }
  ColorPtr color_ptr() const { return ColorPtr::share(&as_color()); }
  const std::string& string_text() const;
  QuoteKind string_quote() const { return static_cast<QuoteKind>(handle_.first); }
  const SassMap& as_map() const;
  Rc<const SassMap> map_ptr() const;
  const ArgList& as_arg_list() const;
  Rc<const ArgList> arg_list_ptr() const;
  const SassFunction& as_function() const;
  Rc<const SassFunction> function_ptr() const;
  const SassCalculation& as_calculation() const {
    return *static_cast<const SassCalculation*>(handle_.record.get());
  }
  Rc<const SassCalculation> calculation_ptr() const { return Rc<const SassCalculation>::share(&as_calculation()); }

  // Value equality (`==`): numbers with converted fuzzy values, strings ignoring quotes,
  // lists by separator, brackets and elements, maps ignoring order, an argument list equal to
  // a comma list (one direction only), colours channel-wise.
  bool equals(const SassValue& other) const;
  bool not_equals(const SassValue& other) const { return !equals(other); }
  // Null, an unquoted empty string, an unbracketed list of blank elements, a non-empty
  // argument list of blank elements. Every declaration asks, so all but lists are answered inline.
  bool is_blank() const {
    switch (kind_) {
      case Kind::Null:
        return true;
      case Kind::String:
        return string_quote() == QuoteKind::None && string_text().empty();
      case Kind::List:
      case Kind::ArgList:
        return list_is_blank();
      default:
        return false;
    }
  }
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
  // The record of every kind but a number: one handle, and the list's separator and brackets
  // or the text's quotes. The record's type follows from the kind.
  struct HandleRep {
    Rc<const RcObject> record;  // null for an empty list or text
    uint8_t first = 0;
    uint8_t second = 0;
  };

  SassValue(Kind tag) : words_{}, kind_(tag) {}
  SassValue(Kind kind, Rc<const RcObject> record, uint8_t first = 0, uint8_t second = 0)
      : words_{}, kind_(kind) {
    ::new (static_cast<void*>(&handle_)) HandleRep{std::move(record), first, second};
  }

  // is_blank() of a list or an argument list.
  bool list_is_blank() const;

  // The kinds held through `handle_`: all but the booleans, null and numbers.
  bool has_handle() const { return kind_ > Kind::Dimension; }
  // The record of `kind_`, made from other's (of the same kind) or released. Small and inline:
  // values are copied, moved and dropped on every path of the evaluator.
  void copy_rep(const SassValue& other) {
    if (kind_ == Kind::Dimension) {
      ::new (static_cast<void*>(&number_)) SassNumber(other.number_);
    } else if (has_handle()) {
      ::new (static_cast<void*>(&handle_)) HandleRep(other.handle_);
    }
  }
  void move_rep(SassValue& other) noexcept {
    if (kind_ == Kind::Dimension) {
      ::new (static_cast<void*>(&number_)) SassNumber(std::move(other.number_));
    } else if (has_handle()) {
      ::new (static_cast<void*>(&handle_)) HandleRep(std::move(other.handle_));
    }
  }
  // Releases this value's record and takes `taken`'s.
  void replace_with(SassValue& taken) noexcept {
    destroy_rep();
    kind_ = taken.kind_;
    move_rep(taken);
  }
  void destroy_rep() noexcept {
    if (kind_ == Kind::Dimension) {
      number_.~SassNumber();
    } else if (has_handle()) {
      handle_.~HandleRep();
    }
  }

  // Every constructor clears the words first, so that g++ sees no member of the union read
  // before it is written on paths that cannot be taken, and does not warn.
  union {
    uint64_t words_[4];
    SassNumber number_;
    HandleRep handle_;
  };
  Kind kind_ = Kind::Null;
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
  return handle_.record ? static_cast<const ListData*>(handle_.record.get())->elems : detail::kNoValues;
}

inline const std::string& SassValue::string_text() const {
  return handle_.record ? static_cast<const StringData*>(handle_.record.get())->text : detail::kNoText;
}

}  // namespace tovin
