#include "serializer/selector_writer.h"

#include "error/sass_error.h"
#include "selector/list.h"
#include "serializer/serializer.h"

namespace tovin {

namespace {

Status write_complex(Serializer& out, const ComplexSelector& complex, SourceSpan error_span);

Status write_pseudo(Serializer& out, const Pseudo& pseudo) {
  const SelectorList* list = pseudo.selector();
  if (list && pseudo.name.as_str() == "not") {
    switch (pseudo.selector_visibility()) {
      case Visibility::Invisible:
        return ok_status();
      case Visibility::ParentFound:
        return SassError::from_text(
            "internal error: entered unreachable code: parent selectors should be resolved at this point",
            list->span);
      case Visibility::Visible:
        break;
    }
  }
  // Each level below costs a few native frames; the cached depth keeps them bounded.
  if (pseudo.nesting_depth() > kMaxSelectorNesting) return SassError::from_text("Nesting too deep.", pseudo.span);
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

Status write_compound(Serializer& out, const CompoundSelector& compound, SourceSpan error_span) {
  size_t start = out.buffer.size();
  for (const SimpleSelector& simple : compound.components()) {
    if (const Pseudo* pseudo = simple.if_pseudo()) {
      TOVIN_TRY(write_pseudo(out, *pseudo));
    } else {
      // The other kinds have one text in every style.
      TOVIN_TRY(simple.write(out.buffer, error_span));
    }
  }
  if (out.buffer.size() == start) out.write_byte('*');
  return ok_status();
}

Status write_complex(Serializer& out, const ComplexSelector& complex, SourceSpan error_span) {
  bool compressed = out.compressed();
  const ComplexSelectorComponent* previous = nullptr;
  for (const ComplexSelectorComponent& component : complex.components) {
    // Compressed output keeps only the space that is itself the descendant combinator.
    if (previous && (!compressed || (previous->is_compound() && component.is_compound()))) out.write_byte(' ');
    previous = &component;
    if (component.is_combinator()) {
      write_combinator(out.buffer, component.combinator());
    } else {
      TOVIN_TRY(write_compound(out, component.compound(), error_span));
    }
  }
  return ok_status();
}

}  // namespace

Status Serializer::write_selector_list(const SelectorList& list) {
  bool first = true;
  for (const ComplexSelector& complex : list.components) {
    if (TOVIN_TRY(complex.is_invisible(list.span))) continue;
    if (!first) {
      write_byte(',');
      if (complex.line_break) {
        write_optional_newline();
      } else {
        write_optional_space();
      }
    }
    first = false;
    TOVIN_TRY(write_complex(*this, complex, list.span));
  }
  return ok_status();
}

Result<std::string> serialize_selector_list(const SelectorList& list, const CompileOptions& options,
                                            SourceSpan span) {
  Serializer serializer(options, nullptr, span);
  TOVIN_TRY(serializer.write_selector_list(list));
  return serializer.take_buffer();
}

}  // namespace tovin
