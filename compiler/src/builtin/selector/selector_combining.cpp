// append and nest: several selectors made into one, as nested style rules would make them.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "builtin/selector/selector_argument.h"
#include "builtin/selector/selector_functions.h"
#include "error/sass_error.h"
#include "evaluate/argument_result.h"
#include "evaluate/visitor.h"
#include "serializer/selector_writer.h"
#include "value/sass_value.h"

namespace tovin {
namespace {

// The child's leading compound with a parent selector in front, so that resolving it against
// the parent glues the two together: a plain type name becomes the parent's suffix
// (".a" + "b" is ".ab"). None when nothing can be glued: no leading compound, or one that starts
// with a universal or namespaced type selector.
std::optional<ComplexSelector> selector_append_rebuild(const ComplexSelector& child) {
  if (child.components.empty() || !child.components[0].is_compound()) return std::nullopt;
  const std::vector<SimpleSelector>& simples = child.components[0].compound().components();
  std::vector<SimpleSelector> rebuilt;
  rebuilt.reserve(simples.size() + 1);
  auto rest = simples.begin();
  if (!simples.empty() && simples[0].kind() == SimpleSelector::Kind::Universal) return std::nullopt;
  if (!simples.empty() && simples[0].kind() == SimpleSelector::Kind::Type) {
    const QualifiedName& name = simples[0].as_type().name;
    if (name.ns.kind != Namespace::Kind::None) return std::nullopt;
    rebuilt.push_back(ParentSelector{name.ident});
    ++rest;
  } else {
    rebuilt.push_back(ParentSelector{std::nullopt});
  }
  rebuilt.insert(rebuilt.end(), rest, simples.end());

  std::vector<ComplexSelectorComponent> components;
  components.reserve(child.components.size());
  components.emplace_back(CompoundSelector(std::move(rebuilt)));
  components.insert(components.end(), child.components.begin() + 1, child.components.end());
  return ComplexSelector(std::move(components), false);
}

// "Can't append <child> to <parent>."
ErrorPtr selector_append_error(const ComplexSelector& child, const SelectorList& parent, Visitor& visitor,
                               SourceSpan span) {
  std::string message = "Can't append ";
  if (Status written = child.write(message, span); !written) return std::move(written).take_error();
  message += " to ";
  Result<std::string> parent_text = serialize_selector_list(parent, visitor.options(), span);
  if (!parent_text) return std::move(parent_text).take_error();
  message += parent_text.value();
  message += '.';
  return SassError::from_message(std::move(message), span);
}

}  // namespace

Result<SassValue> selector_append(ArgumentResult&& arguments, Visitor& visitor) {
  SourceSpan span = arguments.span;
  std::vector<SelectorList> lists = TOVIN_TRY(take_selector_rest(std::move(arguments), false));
  SelectorList parent = std::move(lists[0]);
  for (size_t i = 1; i < lists.size(); ++i) {
    SelectorList child{{}, lists[i].span};
    child.components.reserve(lists[i].components.size());
    for (const ComplexSelector& complex : lists[i].components) {
      std::optional<ComplexSelector> rebuilt = selector_append_rebuild(complex);
      if (!rebuilt) return selector_append_error(complex, parent, visitor, span);
      child.components.push_back(std::move(*rebuilt));
    }
    parent = TOVIN_TRY(std::move(child).resolve_parent_selectors(&parent, false));
  }
  return parent.to_sass_list();
}

// Each selector is nested in the ones before it; the first one has no parent, so "&" there
// fails as at the top level of a stylesheet.
Result<SassValue> selector_nest(ArgumentResult&& arguments, Visitor&) {
  std::vector<SelectorList> lists = TOVIN_TRY(take_selector_rest(std::move(arguments), true));
  SelectorList nested = TOVIN_TRY(std::move(lists[0]).resolve_parent_selectors(nullptr, true));
  for (size_t i = 1; i < lists.size(); ++i) {
    const SelectorList* parent = nested.components.empty() ? nullptr : &nested;
    nested = TOVIN_TRY(std::move(lists[i]).resolve_parent_selectors(parent, true));
  }
  return nested.to_sass_list();
}

}  // namespace tovin
