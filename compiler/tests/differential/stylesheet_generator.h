#pragma once
// Random stylesheets aimed at the shortcuts beside the general algorithms: each kind stresses
// one family of them, and a seed gives the same stylesheet every time.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tovin::differential {

// A stylesheet, and the further files it may load by name.
struct GeneratedStylesheet {
  std::string source;
  std::vector<std::pair<std::string, std::string>> files;
};

enum class GeneratedKind : uint8_t {
  // @extend: chains forwards, backwards and mixed, fan-outs of simple and compound extenders,
  // compound and complex targets, extends in @media, !optional, placeholders, selector.extend.
  Extend,
  // Lists and maps updated in loops while earlier copies are kept and written later.
  UpdateLoops,
  // Functions, mixins and content blocks over nested and shadowed scopes, !global, !default,
  // @import into a scope, module variables.
  Scopes,
  // Maps keyed by values of every kind, numbers near-equal and in compatible units among them.
  MapKeys,
  // Lexical corner forms: comments, escapes, !important, unicode ranges, url(), slashes,
  // interpolation at the edges of names, CRLF and form feeds.
  Lexical,
};

// The name of a kind, for test names and failure messages.
std::string_view kind_name(GeneratedKind kind);

GeneratedStylesheet generate_stylesheet(GeneratedKind kind, uint64_t seed);

}  // namespace tovin::differential
