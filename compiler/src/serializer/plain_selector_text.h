#pragma once
// The selectors most style rules have, written without a failure or a visibility to decide:
// inlined where style rules are written.
#include <cstddef>
#include <string_view>

#include "selector/list.h"
#include "serializer/serializer.h"

namespace tovin {
namespace plain_selector_text {

// "|", "*|", the prefix and "|", or nothing.
inline void write_namespace(Serializer& out, const Namespace& ns) {
  switch (ns.kind) {
    case Namespace::Kind::Empty:
      out.write_byte('|');
      return;
    case Namespace::Kind::Asterisk:
      out.write_text("*|");
      return;
    case Namespace::Kind::Other:
      out.write_text(ns.prefix.as_str());
      out.write_byte('|');
      return;
    case Namespace::Kind::None:
      return;
  }
}

inline void write_combinator_text(Serializer& out, Combinator combinator) {
  switch (combinator) {
    case Combinator::NextSibling:
      out.write_byte('+');
      return;
    case Combinator::Child:
      out.write_byte('>');
      return;
    case Combinator::FollowingSibling:
      out.write_byte('~');
      return;
  }
}

// ".name" or "#name", through one pointer.
[[gnu::always_inline]] inline void write_marked_name(Serializer& out, char mark, std::string_view name) {
  char* p = out.buffer.reserve_tail(name.size() + 1);
  *p = mark;
  out.buffer.commit(OutputBuffer::copy_text(p + 1, name));
}

// Writes a type, class, id or universal selector, which cannot fail and never hides its
// complex selector; false, with nothing written, for the other kinds.
[[gnu::always_inline]] inline bool write_plain_simple(Serializer& out, const SimpleSelector& simple) {
  switch (simple.kind()) {
    case SimpleSelector::Kind::Class:
      write_marked_name(out, '.', simple.as_class().name.as_str());
      return true;
    case SimpleSelector::Kind::Id:
      write_marked_name(out, '#', simple.as_id().name.as_str());
      return true;
    case SimpleSelector::Kind::Type:
      write_namespace(out, simple.as_type().name.ns);
      out.write_text(simple.as_type().name.ident.as_str());
      return true;
    case SimpleSelector::Kind::Universal:
      write_namespace(out, simple.as_universal().ns);
      out.write_byte('*');
      return true;
    case SimpleSelector::Kind::Pseudo:
    case SimpleSelector::Kind::Placeholder:
    case SimpleSelector::Kind::Parent:
    case SimpleSelector::Kind::Attribute:
      return false;
  }
  return false;
}

// Writes the components of `complex` in order: each combinator, the spaces between components,
// and each compound through `each_compound`, which says whether to go on. False once it stopped.
template <class EachCompound>
[[gnu::always_inline]] inline bool write_components(Serializer& out, const ComplexSelector& complex, EachCompound&& each_compound) {
  bool compressed = out.compressed();
  const ComplexSelectorComponent* previous = nullptr;
  for (const ComplexSelectorComponent& component : complex.components) {
    // Compressed output keeps only the space that is itself the descendant combinator.
    if (previous && (!compressed || (previous->is_compound() && component.is_compound()))) out.write_byte(' ');
    previous = &component;
    if (component.is_combinator()) {
      write_combinator_text(out, component.combinator());
      continue;
    }
    if (!each_compound(component.compound())) return false;
  }
  return true;
}

// The common complex selector of type, class, id and universal selectors and combinators,
// which cannot fail and is always visible: written straight. False, with a partial text to take
// back, at the first simple selector of another kind.
[[gnu::always_inline]] inline bool write_plain_complex(Serializer& out, const ComplexSelector& complex) {
  return write_components(out, complex, [&](const CompoundSelector& compound) __attribute__((always_inline)) {
    const SimpleSelectorSpan simples = compound.components();
    if (simples.empty()) {
      out.write_byte('*');
      return true;
    }
    for (const SimpleSelector& simple : simples) {
      if (!write_plain_simple(out, simple)) return false;
    }
    return true;
  });
}

// Writes the whole list when every complex selector in it is plain and says true (`any` then
// tells whether there was one); otherwise takes its text back and says false.
[[gnu::always_inline]] inline bool write_plain_list(Serializer& out, const SelectorList& list, bool& any) {
  const size_t mark = out.buffer.size();
  const ComplexSelector* const begin = list.components.begin();
  const ComplexSelector* const end = list.components.end();
  for (const ComplexSelector* complex = begin; complex != end; ++complex) {
    if (complex != begin) out.write_selector_separator(complex->line_break);
    if (!write_plain_complex(out, *complex)) {
      out.buffer.resize(mark);
      return false;
    }
  }
  any = begin != end;
  return true;
}

}  // namespace plain_selector_text
}  // namespace tovin
