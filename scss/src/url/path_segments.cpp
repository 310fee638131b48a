/*
 * Builds the output one segment at a time, using it as the stack from which ".." removes the
 * latest entry. Dot segments are recognised in their escaped spelling, before anything is encoded.
 */
#include "url/path_segments.h"

#include "url/percent_encode.h"

namespace corvane::url {

namespace {

// `lower` must already be lower-case, as only `segment` is folded.
bool segment_equals_ignoring_case(std::string_view segment, std::string_view lower) {
  if (segment.size() != lower.size()) return false;
  for (size_t i = 0; i < segment.size(); ++i) {
    char c = segment[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lower[i]) return false;
  }
  return true;
}

}  // namespace

bool is_single_dot_segment(std::string_view segment) {
  return segment == "." || segment_equals_ignoring_case(segment, "%2e");
}

bool is_double_dot_segment(std::string_view segment) {
  return segment == ".." || segment_equals_ignoring_case(segment, ".%2e") ||
         segment_equals_ignoring_case(segment, "%2e.") || segment_equals_ignoring_case(segment, "%2e%2e");
}

std::string parse_hierarchical_path(std::string_view input, bool special) {
  // The leading separator opens the first segment; it is not a segment of its own.
  if (!input.empty() && (input.front() == '/' || (special && input.front() == '\\'))) input.remove_prefix(1);
  std::string out;
  out.reserve(input.size() + 1);
  size_t start = 0;
  for (;;) {
    size_t end = start;
    while (end < input.size() && input[end] != '/' && !(special && input[end] == '\\')) ++end;
    const std::string_view segment = input.substr(start, end - start);
    // Text ending in a separator still has an empty last segment, so "a/" gives "/a/".
    const bool last = end >= input.size();
    if (is_double_dot_segment(segment)) {
      const size_t cut = out.rfind('/');
      // Drops the latest segment with its slash: "/a/b" becomes "/a". With nothing left to remove,
      // the output stays empty.
      out.resize(cut == std::string::npos ? 0 : cut);
      if (last) out += '/';
    } else if (is_single_dot_segment(segment)) {
      if (last) out += '/';
    } else {
      // The slash goes before the segment, which keeps empty ones: "a//b" gives "/a//b".
      out += '/';
      append_percent_encoded(out, segment, EncodeSet::kPath);
    }
    if (last) break;
    start = end + 1;
  }
  if (out.empty()) out = "/";
  return out;
}

}  // namespace corvane::url
