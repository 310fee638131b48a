#include "serializer/selector_writer.h"

#include "error/sass_error.h"
#include "selector/list.h"
#include "serializer/plain_selector_text.h"
#include "serializer/serializer.h"
#include "utils/shortcuts.h"

// Shortcut: `write_visible_selectors` writes a complex selector of type, class, id and
// universal selectors straight (`write_plain_complex`), beside the general writer
// (`write_complex_if_visible`, which decides visibility while it writes). It applies while the
// switch is on; it gives up at the first simple selector of another kind, taking its text back,
// and the general writer writes the selector then, as it writes every selector with the switch
// off. Compared by compiler/tests/serializer/css_output_test.cpp and the differential test
// (compiler/tests/differential/).
namespace tovin {

namespace {

using namespace plain_selector_text;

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

Result<ComplexWritten> write_complex_if_visible(Serializer& out, const ComplexSelector& complex,
                                                SourceSpan error_span) {
  Result<ComplexWritten> met = ComplexWritten::Written;
  write_components(out, complex, [&](const CompoundSelector& compound) {
    met = write_compound(out, compound, error_span);
    return met.ok() && met.value() == ComplexWritten::Written;
  });
  return met;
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
    if (!first) write_selector_separator(complex.line_break);
    size_t start = buffer.size();
    if (shortcuts_on() && write_plain_complex(*this, complex)) {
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
