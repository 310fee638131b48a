#pragma once
// Finds a compile request's source text inside its frame body, so that the body's own buffer
// can become the source rather than a copy of it.
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

// A frame body split for decoding: `rest` is the body with the contents of the string input's
// source field left out (the lengths around it written again), and `source` views that text
// in the body.
struct SourceCutFromBody {
  std::string rest;
  std::string_view source;
};

// Splits a body that holds one compile-request field, holding one string-input field, holding
// one source field of valid UTF-8. Decoding `rest` gives what decoding the body gives, except
// that the source is empty where the message decoded is that compile request with that string
// input. Null for any other body, including one that does not read (decoding it reports why).
std::optional<SourceCutFromBody> cut_source_from_body(std::string_view body);

}  // namespace corvane
