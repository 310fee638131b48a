// Value equality, walked with an explicit stack so that values nested to any depth compare in
// constant native stack.
//
// Shortcut: a string key of the left map is looked up in the right map (`SassMap::find`, itself
// hashed) beside the general step of a map frame, which tries the right map's entries as
// candidates in turn (phases 1 and 2 of `Comparer::run`). It applies to string keys while the
// switch is on: a text equals one key of a map at most, so both find the same entry. With the
// switch off every key takes the candidates. Compared by compiler/tests/value/value_test.cpp
// (SassValue.Equality, both ways) and the differential test (compiler/tests/differential/).
//
// A container is not equal to itself by identity: NaN equals nothing, so a list that holds one
// is unequal even to itself, and only the walk can tell.
#include "utils/shortcuts.h"
#include "value/arg_list.h"
#include "value/calculation.h"
#include "value/function.h"
#include "value/sass_map.h"
#include "value/sass_value.h"

namespace tovin {
namespace {

using Kind = SassValue::Kind;

// A pending comparison. Conjunctive frames (element lists, keyword maps, calculation
// arguments, operation operands) need every pair equal; a map frame needs, for each entry of
// the left map, some entry of the right map with an equal key and an equal value.
struct Frame {
  enum class Type : uint8_t { Values, Keywords, CalcArgs, Operands, Map } type;
  // Map: 0 choose a candidate, 1 key compared, 2 value compared, 3 value of the only possible
  // candidate compared (string keys, found by text)
  uint8_t phase = 0;
  const void* a;
  const void* b;
  size_t n = 0;  // pairs (conjunctive) or entries (map)
  size_t i = 0;  // next pair, or current left entry
  size_t tried = 0;  // Map: candidates tried for entry i
};

enum class Outcome { Equal, NotEqual, Pushed };

class Comparer {
 public:
  bool run(Outcome first);

  Outcome values(const SassValue& a, const SassValue& b);
  Outcome calc_args(const CalculationArg& a, const CalculationArg& b);
  Outcome calculations(const SassCalculation& a, const SassCalculation& b);
  Outcome arg_lists(const ArgList& a, const ArgList& b);

 private:
  Outcome push(Frame::Type type, const void* a, const void* b, size_t n) {
    if (n == 0) return Outcome::Equal;
    stack_.push_back(Frame{type, 0, a, b, n, 0, 0});
    return Outcome::Pushed;
  }
  Outcome step_pair(Frame& f);
  Outcome step_map(Frame& f, bool& result);

  std::vector<Frame> stack_;
};

Outcome of(bool equal) { return equal ? Outcome::Equal : Outcome::NotEqual; }

Outcome Comparer::values(const SassValue& a, const SassValue& b) {
  switch (a.kind()) {
    case Kind::True:
    case Kind::False:
    case Kind::Null:
      return of(a.kind() == b.kind());
    case Kind::Dimension:
      return of(b.kind() == Kind::Dimension && a.as_number().equals(b.as_number()));
    case Kind::List: {
      if (b.kind() != Kind::List || a.list_separator() != b.list_separator() ||
          a.list_brackets() != b.list_brackets())
        return Outcome::NotEqual;
      const auto& ea = a.list_elems();
      const auto& eb = b.list_elems();
      if (ea.size() != eb.size()) return Outcome::NotEqual;
      return push(Frame::Type::Values, ea.data(), eb.data(), ea.size());
    }
    case Kind::Color:
      return of(b.kind() == Kind::Color &&
                (a.color_ptr() == b.color_ptr() || a.as_color().equals(b.as_color())));
    case Kind::String:
      return of(b.kind() == Kind::String && a.string_text() == b.string_text());
    case Kind::Map: {
      if (b.kind() != Kind::Map) return Outcome::NotEqual;
      const SassMap& ma = a.as_map();
      const SassMap& mb = b.as_map();
      if (ma.size() != mb.size()) return Outcome::NotEqual;
      return push(Frame::Type::Map, &ma, &mb, ma.size());
    }
    case Kind::ArgList: {
      const ArgList& al = a.as_arg_list();
      if (b.kind() == Kind::List) {
        // An argument list equals a comma list with equal elements, brackets aside.
        if (b.list_separator() != ListSeparator::Comma) return Outcome::NotEqual;
        const auto& eb = b.list_elems();
        if (al.elems.size() != eb.size()) return Outcome::NotEqual;
        return push(Frame::Type::Values, al.elems.data(), eb.data(), eb.size());
      }
      if (b.kind() != Kind::ArgList) return Outcome::NotEqual;
      return arg_lists(al, b.as_arg_list());
    }
    case Kind::FunctionRef:
      return of(b.kind() == Kind::FunctionRef && a.as_function().equals(b.as_function()));
    case Kind::Calculation:
      if (b.kind() != Kind::Calculation) return Outcome::NotEqual;
      return calculations(a.as_calculation(), b.as_calculation());
  }
  return Outcome::NotEqual;
}

Outcome Comparer::arg_lists(const ArgList& a, const ArgList& b) {
  if (a.elems.size() != b.elems.size() || a.keywords.size() != b.keywords.size() ||
      a.separator != b.separator)
    return Outcome::NotEqual;
  // Two sibling frames: both must come back equal.
  Outcome k = push(Frame::Type::Keywords, &a.keywords, &b.keywords, a.keywords.size());
  Outcome e = push(Frame::Type::Values, a.elems.data(), b.elems.data(), a.elems.size());
  return (k == Outcome::Pushed || e == Outcome::Pushed) ? Outcome::Pushed : Outcome::Equal;
}

Outcome Comparer::calculations(const SassCalculation& a, const SassCalculation& b) {
  if (a.name != b.name || a.args.size() != b.args.size()) return Outcome::NotEqual;
  return push(Frame::Type::CalcArgs, a.args.data(), b.args.data(), a.args.size());
}

Outcome Comparer::calc_args(const CalculationArg& a, const CalculationArg& b) {
  if (a.kind() != b.kind()) return Outcome::NotEqual;
  switch (a.kind()) {
    case CalculationArg::Kind::Number:
      return of(a.as_number().equals(b.as_number()));
    case CalculationArg::Kind::Calculation:
      return calculations(a.as_calculation(), b.as_calculation());
    case CalculationArg::Kind::String:
    case CalculationArg::Kind::Interpolation:
      return of(a.text() == b.text());
    case CalculationArg::Kind::Operation: {
      const CalculationOperation& oa = a.as_operation();
      const CalculationOperation& ob = b.as_operation();
      if (oa.op != ob.op) return Outcome::NotEqual;
      return push(Frame::Type::Operands, &oa, &ob, 2);
    }
  }
  return Outcome::NotEqual;
}

// Starts the comparison of a conjunctive frame's next pair.
Outcome Comparer::step_pair(Frame& f) {
  size_t i = f.i++;
  switch (f.type) {
    case Frame::Type::Values:
      return values(static_cast<const SassValue*>(f.a)[i], static_cast<const SassValue*>(f.b)[i]);
    case Frame::Type::Keywords: {
      const auto& ka = *static_cast<const KeywordMap*>(f.a);
      const auto& kb = *static_cast<const KeywordMap*>(f.b);
      auto ea = ka.nth(i);
      auto eb = kb.nth(i);
      if (ea->first != eb->first) return Outcome::NotEqual;
      return values(ea->second, eb->second);
    }
    case Frame::Type::CalcArgs:
      return calc_args(static_cast<const CalculationArg*>(f.a)[i],
                       static_cast<const CalculationArg*>(f.b)[i]);
    case Frame::Type::Operands: {
      const auto& oa = *static_cast<const CalculationOperation*>(f.a);
      const auto& ob = *static_cast<const CalculationOperation*>(f.b);
      return i == 0 ? calc_args(oa.lhs, ob.lhs) : calc_args(oa.rhs, ob.rhs);
    }
    case Frame::Type::Map:
      break;
  }
  return Outcome::NotEqual;
}

bool Comparer::run(Outcome first) {
  if (first != Outcome::Pushed) return first == Outcome::Equal;
  // `result` carries the answer of the frame or pair finished last to the frame below it.
  bool result = true;
  while (!stack_.empty()) {
    Frame& f = stack_.back();
    if (f.type == Frame::Type::Map) {
      const auto& ea = static_cast<const SassMap*>(f.a)->entries();
      const SassMap& mb = *static_cast<const SassMap*>(f.b);
      const auto& eb = mb.entries();
      size_t n = f.n;
      if (f.phase == 3) {
        if (!result) {
          stack_.pop_back();
          continue;
        }
        ++f.i;
      } else if (f.phase == 1) {
        if (result) {
          f.phase = 2;
          size_t j = (f.i + f.tried) % n;
          Outcome o = values(ea[f.i].value, eb[j].value);
          if (o != Outcome::Pushed) result = o == Outcome::Equal;
          continue;
        }
        ++f.tried;
      } else if (f.phase == 2) {
        if (result) {
          ++f.i;
          f.tried = 0;
        } else {
          ++f.tried;
        }
      }
      // Choose the next candidate, starting from the same position so that maps in the same
      // order compare in linear time.
      if (f.i == n) {
        stack_.pop_back();
        result = true;
        continue;
      }
      if (f.tried == n) {
        stack_.pop_back();
        result = false;
        continue;
      }
      if (shortcuts_on() && ea[f.i].key.is_string()) {
        // Only the right map's entry with the same text can match a string key.
        auto j = mb.find(ea[f.i].key);
        if (!j) {
          stack_.pop_back();
          result = false;
          continue;
        }
        f.phase = 3;
        Outcome o = values(ea[f.i].value, eb[*j].value);
        result = o != Outcome::NotEqual;
        continue;
      }
      f.phase = 1;
      size_t j = (f.i + f.tried) % n;
      Outcome o = values(ea[f.i].key, eb[j].key);
      result = o != Outcome::NotEqual;
      continue;
    }
    if (!result || f.i == f.n) {
      stack_.pop_back();
      continue;  // `result` passes down unchanged
    }
    Outcome o = step_pair(f);  // may push, moving `f`
    result = o != Outcome::NotEqual;
  }
  return result;
}

}  // namespace

bool SassValue::equals(const SassValue& other) const {
  Comparer c;
  return c.run(c.values(*this, other));
}

bool ArgList::equals(const ArgList& other) const {
  Comparer c;
  return c.run(c.arg_lists(*this, other));
}

bool CalculationArg::equals(const CalculationArg& other) const {
  Comparer c;
  return c.run(c.calc_args(*this, other));
}

bool SassCalculation::equals(const SassCalculation& other) const {
  Comparer c;
  return c.run(c.calculations(*this, other));
}

}  // namespace tovin
