/*
 * Makes the extension that stands for a selector itself, and combines two records of the same
 * extender and target. Merging checks identity first, then media queries, and only then picks a
 * survivor or builds a combined record.
 */
#include "selector/extend/extension.h"

#include <span>
#include <string>
#include <utility>

#include "error/sass_error.h"
#include "selector/extend/extension_store.h"

namespace tovin {
namespace {

bool same_target(const std::optional<SimpleSelector>& a, const std::optional<SimpleSelector>& b) {
  if (a.has_value() != b.has_value()) return false;
  // Two absent targets count as the same.
  return !a || a->equals(*b);
}

// Extensions from one statement share their context, so the address test spares comparing the
// queries.
bool same_media(const MediaContext& a, const MediaContext& b) { return &a == &b || a.queries == b.queries; }

}  // namespace

Extension Extension::one_off(const ExtensionStore& store, const SimpleSelector& simple) {
  std::vector<ComplexSelectorComponent> components;
  components.emplace_back(CompoundSelector(std::vector<SimpleSelector>{simple}));
  int64_t specificity = store.source_specificity_for(std::span<const SimpleSelector>(&simple, 1));
  return Extension{ComplexSelector(std::move(components)), nullptr, std::nullopt, store.span(), specificity, true, true};
}

Result<Extension> Extension::merge(const Extension& self, const Extension& other) {
  if (!self.extender.equals(other.extender) || !same_target(self.target, other.target)) {
    std::string message;
    TOVIN_TRY(self.extender.write(message, self.span));
    message += " and ";
    TOVIN_TRY(other.extender.write(message, other.span));
    message += " aren't the same extension.";
    return SassError::from_message(std::move(message), self.span.merge(other.span));
  }
  if (self.media_context && other.media_context && !same_media(*self.media_context, *other.media_context)) {
    return SassError::from_text("You may not @extend the same selector from within different media queries.",
                                other.span);
  }
  // An optional extension without media adds nothing to the other, which is returned whole with
  // its own span; when both qualify, `self` wins.
  if (other.is_optional && !other.media_context) return self;
  if (self.is_optional && !self.media_context) return other;
  // If both have a context here, their queries are equal, so either would serve.
  Rc<const MediaContext> media = self.media_context ? self.media_context : other.media_context;
  return Extension{self.extender, std::move(media), self.target, self.span, self.specificity, true, false};
}

}  // namespace tovin
