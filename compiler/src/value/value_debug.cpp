// Debug texts of values, written with an explicit work stack so that nesting depth costs no
// native stack.
#include "utils/debug_text.h"
#include "value/arg_list.h"
#include "value/calculation.h"
#include "value/function.h"
#include "value/sass_map.h"
#include "value/sass_value.h"

namespace tovin {
namespace {

using Kind = SassValue::Kind;

// "], Space, None)" and the other seven endings of a list's debug text, made once so that a
// deep list leaves one task per level on the work stack.
std::string_view list_suffix(ListSeparator sep, Brackets brackets) {
  // Built on the first call and never freed, so the views handed out stay valid for queued tasks
  // and during program exit.
  static const auto* table = [] {
    auto* t = new std::string[8];
    for (int s = 0; s < 4; ++s) {
      for (int b = 0; b < 2; ++b) {
        t[s * 2 + b] = std::string("], ") + std::string(list_separator_name(static_cast<ListSeparator>(s))) +
                       ", " + std::string(brackets_name(static_cast<Brackets>(b))) + ")";
      }
    }
    return t;
  }();
  // The index rests on the enum values, separators 0 to 3 and brackets 0 to 1: Comma with
  // Bracketed gives 1 * 2 + 1 = 3, the slot holding "], Comma, Bracketed)". A fifth separator
  // would need a larger table, or this would read past its end.
  return table[static_cast<int>(sep) * 2 + static_cast<int>(brackets)];
}

// Appends debug text to `out_` by working off a stack of pieces still to be written. A handler
// writes its opening text at once and queues the rest, so nesting grows the heap and not the
// native stack. Whatever must follow a nested value has to be queued too, since text appended
// directly lands before every queued piece.
class DebugWriter {
 public:
  explicit DebugWriter(std::string& out) : out_(out) {}

  enum class T : uint8_t { Lit, Value, Arg, CalcBody, MapBody, ArgListBody, Span, Ident };
  // `t` decides what `p` points to and `run` casts by it unchecked, so the two must agree. `p` and
  // `lit` are both borrowed: the value must stay alive and unchanged until `run` ends, and `lit`
  // must not view a temporary string.
  struct Task {
    T t;
    const void* p;
    std::string_view lit;
  };

  void run(T t, const void* p) {
    todo_.push_back({t, p, {}});
    while (!todo_.empty()) {
      Task task = todo_.back();
      todo_.pop_back();
      switch (task.t) {
        case T::Lit: out_ += task.lit; break;
        case T::Value: value(*static_cast<const SassValue*>(task.p)); break;
        case T::Arg: arg(*static_cast<const CalculationArg*>(task.p)); break;
        case T::CalcBody: calc(*static_cast<const SassCalculation*>(task.p)); break;
        case T::MapBody: map(*static_cast<const SassMap*>(task.p)); break;
        case T::ArgListBody: arg_list(*static_cast<const ArgList*>(task.p)); break;
        case T::Span: static_cast<const SourceSpan*>(task.p)->write_debug(out_); break;
        case T::Ident: static_cast<const Identifier*>(task.p)->write_debug(out_); break;
      }
    }
  }

 private:
  // Tasks run last-pushed first, so each writer pushes its pieces in reverse.
  void lit(std::string_view s) { todo_.push_back({T::Lit, nullptr, s}); }
  void task(T t, const void* p) { todo_.push_back({t, p, {}}); }

  template <class Item>
  void items_reversed(const Item* items, size_t n, T t) {
    // Three items are pushed as 2, comma, 1, comma, 0 and so come out as 0, comma, 1, comma, 2.
    // Testing before the decrement lets the unsigned index stop at zero and pushes nothing when
    // `n` is 0.
    for (size_t k = n; k-- > 0;) {
      task(t, &items[k]);
      if (k) lit(", ");
    }
  }

  void value(const SassValue& v) {
    switch (v.kind()) {
      case Kind::True: out_ += "True"; return;
      case Kind::False: out_ += "False"; return;
      case Kind::Null: out_ += "Null"; return;
      case Kind::Dimension:
        out_ += "Dimension(";
        v.as_number().write_debug(out_);
        out_ += ')';
        return;
      case Kind::List: {
        out_ += "List([";
        // Queued ahead of the elements so that it comes out after them; an empty list goes
        // straight from its opening text to this suffix.
        lit(list_suffix(v.list_separator(), v.list_brackets()));
        const auto& elems = v.list_elems();
        items_reversed(elems.data(), elems.size(), T::Value);
        return;
      }
      case Kind::Color:
        out_ += "Color(";
        v.as_color().write_debug(out_);
        out_ += ')';
        return;
      case Kind::String:
        out_ += "String(";
        debug_quoted(out_, v.string_text());
        out_ += ", ";
        out_ += quote_kind_name(v.string_quote());
        out_ += ')';
        return;
      case Kind::Map:
        out_ += "Map(";
        lit(")");
        task(T::MapBody, &v.as_map());
        return;
      case Kind::ArgList:
        out_ += "ArgList(";
        lit(")");
        task(T::ArgListBody, &v.as_arg_list());
        return;
      case Kind::FunctionRef:
        out_ += "FunctionRef(";
        v.as_function().write_debug(out_);
        out_ += ')';
        return;
      case Kind::Calculation:
        out_ += "Calculation(";
        lit(")");
        task(T::CalcBody, &v.as_calculation());
        return;
    }
  }

  void map(const SassMap& m) {
    out_ += "SassMap([";
    lit("])");
    const auto& entries = m.entries();
    // An entry comes out as "(Located { node: KEY, span: SPAN }, VALUE)". Its comma is pushed last
    // and so precedes it, which is why the first entry has none.
    for (size_t k = entries.size(); k-- > 0;) {
      const MapEntry& e = entries[k];
      lit(")");
      task(T::Value, &e.value);
      lit(" }, ");
      task(T::Span, &e.key_span);
      lit(", span: ");
      task(T::Value, &e.key);
      lit("(Located { node: ");
      if (k) lit(", ");
    }
  }

  void arg_list(const ArgList& a) {
    out_ += "ArgList { elems: [";
    lit(" }");
    lit(list_separator_name(a.separator));
    lit("}, separator: ");
    for (size_t k = a.keywords.size(); k-- > 0;) {
      // The tasks keep the addresses of the stored key and value, which are read after `it` is
      // gone.
      auto it = a.keywords.nth(k);
      task(T::Value, &it->second);
      lit(": ");
      task(T::Ident, &it->first);
      if (k) lit(", ");
    }
    // Pushed between the keywords and the elements, this one piece closes the element list and
    // opens the keyword braces.
    lit(a.were_keywords_accessed() ? "], were_keywords_accessed: Cell { value: true }, keywords: {"
                                   : "], were_keywords_accessed: Cell { value: false }, keywords: {");
    items_reversed(a.elems.data(), a.elems.size(), T::Value);
  }

  void calc(const SassCalculation& c) {
    out_ += "SassCalculation { name: ";
    out_ += calculation_name_debug(c.name);
    out_ += ", args: [";
    lit("] }");
    items_reversed(c.args.data(), c.args.size(), T::Arg);
  }

  void arg(const CalculationArg& a) {
    switch (a.kind()) {
      case CalculationArg::Kind::Number:
        out_ += "Number(";
        a.as_number().write_debug(out_);
        out_ += ')';
        return;
      case CalculationArg::Kind::Calculation:
        out_ += "Calculation(";
        lit(")");
        task(T::CalcBody, &a.as_calculation());
        return;
      case CalculationArg::Kind::String:
        out_ += "String(";
        debug_quoted(out_, a.text());
        out_ += ')';
        return;
      case CalculationArg::Kind::Interpolation:
        out_ += "Interpolation(";
        debug_quoted(out_, a.text());
        out_ += ')';
        return;
      case CalculationArg::Kind::Operation: {
        // Comes out as "Operation { lhs: L, op: OP, rhs: R }", hence `rhs` is pushed before `lhs`.
        const CalculationOperation& op = a.as_operation();
        out_ += "Operation { lhs: ";
        lit(" }");
        task(T::Arg, &op.rhs);
        lit(", rhs: ");
        lit(binary_op_name(op.op));
        lit(", op: ");
        task(T::Arg, &op.lhs);
        return;
      }
    }
  }

  std::string& out_;
  std::vector<Task> todo_;
};

}  // namespace

// Each of these entry points starts a writer with its own stack and appends to what `out` already
// holds. Handlers queue nested values, maps and calculations instead of calling these, which would
// bring native recursion back.
void SassValue::write_debug(std::string& out) const { DebugWriter(out).run(DebugWriter::T::Value, this); }
void SassMap::write_debug(std::string& out) const { DebugWriter(out).run(DebugWriter::T::MapBody, this); }
void ArgList::write_debug(std::string& out) const { DebugWriter(out).run(DebugWriter::T::ArgListBody, this); }
void SassCalculation::write_debug(std::string& out) const {
  DebugWriter(out).run(DebugWriter::T::CalcBody, this);
}
void CalculationArg::write_debug(std::string& out) const { DebugWriter(out).run(DebugWriter::T::Arg, this); }

}  // namespace tovin
