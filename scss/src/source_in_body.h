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

// Where a compile request's source lies in a body that begins with it: the compile-request
// field first, the string-input field first in that, the source field first in that.
struct LeadingSource {
  size_t offset = 0;  // of the source's first byte
  uint64_t size = 0;
  // The body's bytes before the source as they read once the source is left out of the body:
  // its field empty, the lengths around it written again. With the bytes after the source they
  // make what `SourceCutFromBody::rest` is.
  std::string head_without_source;
};

// The source's place when `head`, the first bytes of a body of `body_size` bytes, begins with
// the three fields' tags and lengths, each length within the field around it; else null (the
// body need not be one that decodes).
std::optional<LeadingSource> find_leading_source(std::string_view head, uint64_t body_size);

// Splits a body that holds one compile-request field, holding one string-input field, holding
// one source field of valid UTF-8. Decoding `rest` gives what decoding the body gives, except
// that the source is empty where the message decoded is that compile request with that string
// input. Null for any other body, including one that does not read (decoding it reports why).
std::optional<SourceCutFromBody> cut_source_from_body(std::string_view body);

}  // namespace corvane
