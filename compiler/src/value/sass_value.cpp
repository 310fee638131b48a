#include "value/sass_value.h"

#include "utils/shortcuts.h"
#include "value/arg_list.h"
#include "value/function.h"
#include "value/sass_map.h"

namespace tovin {

namespace detail {
const std::vector<SassValue> kNoValues;
const std::string kNoText;
}  // namespace detail

std::vector<SassValue> SassValue::take_list_elems() && {
  if (!handle_.record.unique()) return list_elems();
  // Records are made mutable and shared as const, so the only holder may take the contents.
  std::vector<SassValue> elems = std::move(const_cast<ListData*>(static_cast<const ListData*>(handle_.record.get()))->elems);
  *this = SassValue();
  return elems;
}

SassValue SassValue::list(std::vector<SassValue> elems, ListSeparator sep, Brackets brackets) {
  Rc<const ListData> data;
  if (!elems.empty()) data = Rc<const ListData>::make(std::move(elems));
  return SassValue(Kind::List, std::move(data), static_cast<uint8_t>(sep), static_cast<uint8_t>(brackets));
}

SassValue SassValue::color(Color c) { return color(ColorPtr::make(std::move(c))); }
SassValue SassValue::color(ColorPtr c) { return SassValue(Kind::Color, std::move(c)); }

SassValue SassValue::string(std::string text, QuoteKind quote) {
  Rc<const StringData> data;
  if (!text.empty()) data = Rc<const StringData>::make(std::move(text));
  return SassValue(Kind::String, std::move(data), static_cast<uint8_t>(quote));
}

SassValue SassValue::map(SassMap m) { return map(Rc<const SassMap>::make(std::move(m))); }
SassValue SassValue::map(Rc<const SassMap> m) { return SassValue(Kind::Map, std::move(m)); }

SassValue SassValue::arg_list(ArgList a) { return arg_list(Rc<const ArgList>::make(std::move(a))); }
SassValue SassValue::arg_list(Rc<const ArgList> a) {
  return SassValue(Kind::ArgList, std::move(a));
}

SassValue SassValue::function(SassFunction f) { return function(Rc<const SassFunction>::make(std::move(f))); }
SassValue SassValue::function(Rc<const SassFunction> f) {
  return SassValue(Kind::FunctionRef, std::move(f));
}

SassValue SassValue::calculation(SassCalculation c) {
  return calculation(Rc<const SassCalculation>::make(std::move(c)));
}
SassValue SassValue::calculation(Rc<const SassCalculation> c) {
  return SassValue(Kind::Calculation, std::move(c));
}

const SassMap& SassValue::as_map() const { return *static_cast<const SassMap*>(handle_.record.get()); }
const ArgList& SassValue::as_arg_list() const { return *static_cast<const ArgList*>(handle_.record.get()); }
const SassFunction& SassValue::as_function() const { return *static_cast<const SassFunction*>(handle_.record.get()); }
Rc<const SassMap> SassValue::map_ptr() const { return Rc<const SassMap>::share(&as_map()); }
Rc<const ArgList> SassValue::arg_list_ptr() const { return Rc<const ArgList>::share(&as_arg_list()); }
Rc<const SassFunction> SassValue::function_ptr() const { return Rc<const SassFunction>::share(&as_function()); }

namespace {

// The elements a list holds directly, or null when the list shows text of its own (brackets,
// or an empty argument list's "()").
const std::vector<SassValue>* blank_candidate_elems(const SassValue& v) {
  if (v.kind() == SassValue::Kind::List) {
    return v.list_brackets() == Brackets::Bracketed ? nullptr : &v.list_elems();
  }
  const std::vector<SassValue>& elems = v.as_arg_list().elems;
  return elems.empty() ? nullptr : &elems;
}

// One level of `is_blank`: false when an element is visible on its own; lists are left to the
// caller through `nested`.
bool elems_blank_so_far(const std::vector<SassValue>& elems, bool& nested) {
  for (const SassValue& e : elems) {
    switch (e.kind()) {
      case SassValue::Kind::Null:
        break;
      case SassValue::Kind::String:
        if (e.string_quote() != QuoteKind::None || !e.string_text().empty()) return false;
        break;
      case SassValue::Kind::List:
      case SassValue::Kind::ArgList:
        nested = true;
        break;
      default:
        return false;
    }
  }
  return true;
}

}  // namespace

// Shortcut: values and lists two levels deep (a comma list of space lists) are answered without
// the walk's allocation, beside the general walk below, which answers everything else and, with
// the switch off, every list. Both look at the same values with the same test. Compared by
// compiler/tests/value/value_test.cpp (SassValue.Blankness) and the differential test
// (compiler/tests/differential/).
bool SassValue::list_is_blank() const {
  if (shortcuts_on()) {
    const std::vector<SassValue>* elems = blank_candidate_elems(*this);
    if (!elems) return false;
    bool nested = false;
    if (!elems_blank_so_far(*elems, nested)) return false;
    if (!nested) return true;
    // The nested lists' own elements, before the walk: a visible one among them settles it.
    bool deeper = false;
    for (const SassValue& e : *elems) {
      if (e.kind() != Kind::List && e.kind() != Kind::ArgList) continue;
      const std::vector<SassValue>* inner = blank_candidate_elems(e);
      if (!inner || !elems_blank_so_far(*inner, deeper)) return false;
    }
    if (!deeper) return true;
  }
  // Blank exactly when every value reached is blank; walked with an explicit stack.
  std::vector<const SassValue*> pending{this};
  while (!pending.empty()) {
    const SassValue* v = pending.back();
    pending.pop_back();
    switch (v->kind()) {
      case Kind::Null:
        break;
      case Kind::String:
        if (v->string_quote() != QuoteKind::None || !v->string_text().empty()) return false;
        break;
      case Kind::List:
        if (v->list_brackets() == Brackets::Bracketed) return false;
        for (const SassValue& e : v->list_elems()) pending.push_back(&e);
        break;
      case Kind::ArgList: {
        const auto& elems = v->as_arg_list().elems;
        if (elems.empty()) return false;
        for (const SassValue& e : elems) pending.push_back(&e);
        break;
      }
      default:
        return false;
    }
  }
  return true;
}

SassValue SassValue::unquote() const {
  if (kind() == Kind::String) {
    if (string_quote() == QuoteKind::None) return *this;
    return SassValue(Kind::String, handle_.record, static_cast<uint8_t>(QuoteKind::None));
  }
  if (kind() != Kind::List) return *this;

  // Lists are rebuilt bottom-up with an explicit stack; a list with nothing to unquote keeps
  // its shared elements.
  struct Frame {
    explicit Frame(const SassValue* l) : list(l) {}
    const SassValue* list;
    size_t next = 0;
    std::vector<SassValue> out;
    bool changed = false;
  };
  std::vector<Frame> stack;
  stack.emplace_back(this);
  SassValue done;
  bool done_changed = false;
  for (;;) {
    Frame& f = stack.back();
    const auto& elems = f.list->list_elems();
    if (f.next == elems.size()) {
      done_changed = f.changed;
      done = f.changed ? list(std::move(f.out), f.list->list_separator(), f.list->list_brackets()) : *f.list;
      stack.pop_back();
      if (stack.empty()) return done;
      Frame& parent = stack.back();
      parent.out.push_back(std::move(done));
      parent.changed |= done_changed;
      continue;
    }
    const SassValue& e = elems[f.next++];
    if (f.out.capacity() == 0) f.out.reserve(elems.size());
    if (e.kind() == Kind::List && !e.list_elems().empty()) {
      stack.emplace_back(&e);  // may move `f`; it is not used again in this round
      continue;
    }
    if (e.kind() == Kind::String && e.string_quote() == QuoteKind::Quoted) {
      f.out.push_back(e.unquote());
      f.changed = true;
    } else {
      f.out.push_back(e);
    }
  }
}

std::vector<SassValue> SassValue::as_list() const {
  switch (kind()) {
    case Kind::List: return list_elems();
    case Kind::Map: return as_map().as_list();
    case Kind::ArgList: return as_arg_list().elems;
    default: return {*this};
  }
}

ListSeparator SassValue::separator() const {
  switch (kind()) {
    case Kind::List: return list_separator();
    case Kind::Map:
    case Kind::ArgList: return ListSeparator::Comma;
    default: return ListSeparator::Space;
  }
}

}  // namespace tovin
