#pragma once
// Dot segments and the serialization of hierarchical URL paths.
#include <string>
#include <string_view>

namespace corvane::url {

// "." and its escaped form "%2e" (any case).
bool is_single_dot_segment(std::string_view segment);
// "..", ".%2e", "%2e." and "%2e%2e" (any case).
bool is_double_dot_segment(std::string_view segment);

// Serializes a hierarchical path: each segment separated by '/' (or '\' when `special`)
// percent-encoded, "." segments dropped, ".." removing the segment before it (never above
// the root). A dot segment at the end leaves a trailing '/'. The result starts with '/'.
std::string parse_hierarchical_path(std::string_view input, bool special);

}  // namespace corvane::url
