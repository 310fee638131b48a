#include "serializer/selector_writer.h"

#include "error/sass_error.h"
#include "selector/list.h"
#include "serializer/serializer.h"

namespace tovin {

namespace {

Status write_pseudo(Serializer& out, const Pseudo& pseudo) {
  if (!TOVIN_TRY(pseudo.check_writable())) return ok_status();
  const SelectorList* list = pseudo.selector();
  out.write_text(pseudo.is_syntactic_class ? ":" : "::");
  out.write_text(pseudo.name.as_str());
  const std::string* arg = pseudo.argument();
  if (!arg && !list) return ok_status();
  out.write_byte('(');
  if (arg) {
    out.write_text(*arg);
    if (list) out.write_byte(' ');
  }
  if (list) TOVIN_TRY(out.write_selector_list(*list));
  out.write_byte(')');
  return ok_status();
}

// "|", "*|", the prefix and "|", or nothing.
void write_namespace(Serializer& out, const Namespace& ns) {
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

void write_combinator_text(Serializer& out, Combinator combinator) {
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

// What writing one complex selector met: it was written, or it holds a placeholder (or a pseudo
// whose selector is invisible) and is invisible, or it holds a parent selector.
enum class ComplexWritten : uint8_t { Written, Invisible, ParentFound };

// Writes the compound and says whether its simple selectors keep the complex selector visible.
// Deciding that while writing spares a walk of its own: a complex selector is as visible as the
// first simple selector that is not.
Result<ComplexWritten> write_compound(Serializer& out, const CompoundSelector& compound, SourceSpan error_span) {
  size_t start = out.buffer.size();
  for (const SimpleSelector& simple : compound.components()) {
    if (write_plain_simple(out, simple)) continue;
    switch (simple.kind()) {
      case SimpleSelector::Kind::Class:
      case SimpleSelector::Kind::Id:
      case SimpleSelector::Kind::Type:
      case SimpleSelector::Kind::Universal:
        break;
      case SimpleSelector::Kind::Pseudo: {
        const Pseudo& pseudo = simple.as_pseudo();
        // A selector pseudo other than "not" takes on its selector's visibility.
        if (pseudo.has_selector() && pseudo.name.as_str() != "not") {
          switch (pseudo.selector_visibility()) {
            case Visibility::Visible:
              break;
            case Visibility::Invisible:
              return ComplexWritten::Invisible;
            case Visibility::ParentFound:
              return ComplexWritten::ParentFound;
          }
        }
        TOVIN_TRY(write_pseudo(out, pseudo));
        break;
      }
      case SimpleSelector::Kind::Placeholder:
        return ComplexWritten::Invisible;
      case SimpleSelector::Kind::Parent:
        return ComplexWritten::ParentFound;
      case SimpleSelector::Kind::Attribute: {
        // One text in every style, the selector model's own.
        std::string& text = out.buffer.scratch();
        TOVIN_TRY(simple.write(text, error_span));
        out.write_text(text);
        break;
      }
    }
  }
  if (out.buffer.size() == start) out.write_byte('*');
  return ComplexWritten::Written;
}

// Writes the components of `complex` in order: each combinator, the spaces between components,
// and each compound through `each_compound`, which says whether to go on. False once it stopped.
template <class EachCompound>
bool write_components(Serializer& out, const ComplexSelector& complex, EachCompound&& each_compound) {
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

Result<ComplexWritten> write_complex_if_visible(Serializer& out, const ComplexSelector& complex,
                                                SourceSpan error_span) {
  Result<ComplexWritten> met = ComplexWritten::Written;
  write_components(out, complex, [&](const CompoundSelector& compound) {
    met = write_compound(out, compound, error_span);
    return met.ok() && met.value() == ComplexWritten::Written;
  });
  return met;
}

// The common complex selector of type, class, id and universal selectors and combinators,
// which cannot fail and is always visible: written straight. False, with a partial text to take
// back, at the first simple selector of another kind.
bool write_plain_complex(Serializer& out, const ComplexSelector& complex) {
  return write_components(out, complex, [&](const CompoundSelector& compound) {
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

}  // namespace

Status Serializer::write_selector_list(const SelectorList& list) {
  bool any = false;
  return write_visible_selectors(list, any);
}

Status Serializer::write_visible_selectors(const SelectorList& list, bool& any) {
  bool first = true;
  for (const ComplexSelector& complex : list.components) {
    size_t mark = buffer.size();
    if (!first) {
      write_byte(',');
      if (complex.line_break) {
        write_optional_newline();
      } else {
        write_optional_space();
      }
    }
    size_t start = buffer.size();
    if (write_plain_complex(*this, complex)) {
      first = false;
      continue;
    }
    buffer.resize(start);
    Result<ComplexWritten> met = write_complex_if_visible(*this, complex, list.span);
    if (met.ok() && met.value() == ComplexWritten::Written) {
      first = false;
      continue;
    }
    // Not written after all: take the separator and the partial text back. A failure counts only
    // for a visible selector; an invisible one is skipped whatever it holds, and a parent
    // selector fails with the selector model's own message.
    buffer.resize(mark);
    switch (complex.visibility()) {
      case Visibility::Visible:
        if (!met.ok()) return std::move(met).take_error();
        continue;
      case Visibility::Invisible:
        continue;
      case Visibility::ParentFound:
        TOVIN_TRY(complex.is_invisible(list.span));
        continue;
    }
  }
  any = !first;
  return ok_status();
}

Result<std::string> serialize_selector_list(const SelectorList& list, const CompileOptions& options,
                                            SourceSpan span) {
  Serializer serializer(options, nullptr, span);
  TOVIN_TRY(serializer.write_selector_list(list));
  return serializer.take_buffer();
}

}  // namespace tovin
