#pragma once
// Extension, one selector that may stand in for an @extend target, and its media context.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "ast/media_query.h"
#include "error/result.h"
#include "source/source_span.h"
#include "selector/complex.h"
#include "selector/simple.h"
#include "utils/rc.h"

namespace tovin {

class ExtensionStore;

// The media queries in force where an `@extend` was written. One record is shared by every
// extension that statement records.
struct MediaContext : RcObject {
  explicit MediaContext(std::vector<MediaQuery> q) : queries(std::move(q)) {}
  std::vector<MediaQuery> queries;
};

// One selector that may stand in for a target: recorded by `@extend`, made for a built-in call,
// or a one-off that stands for what the author wrote. A plain value, copied freely.
struct Extension {
  // Kept with the id it had, so that trimming can still recognise an original.
  ComplexSelector extender;
  // Null outside media rules and for the extensions built while extending.
  Rc<const MediaContext> media_context;
  // Absent for one-offs and for the extensions of the built-ins.
  std::optional<SimpleSelector> target;
  SourceSpan span;
  // The floor that trimming compares specificities against.
  int64_t specificity = 0;
  bool is_optional = false;
  // Stands for a selector the author wrote, not for an `@extend`.
  bool is_original = false;

  // The extension that stands for `simple` itself, with the specificity the store has seen for
  // it in extenders (0 when none) and the store's span.
  static Extension one_off(const ExtensionStore& store, const SimpleSelector& simple);

  // The same extension recorded twice, as one. Fails when the two are not the same extender and
  // target, or when both were written under media queries and the queries differ.
  static Result<Extension> merge(const Extension& self, const Extension& other);
};

}  // namespace tovin
