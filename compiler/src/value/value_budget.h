#pragma once
// How large one value may grow: the bound that keeps a doubling loop from exhausting memory.
#include <cstddef>

#include "error/result.h"
#include "source/source_span.h"

namespace tovin {

// A list, argument list or map holds at most this many elements, and a string (or the text a
// value is written as) at most this many bytes. Each doubling of a value copies it, so a loop
// that doubles one reaches these within a second and fails there, with memory to spare; no
// real stylesheet comes near them.
inline constexpr size_t kMaxValueElements = size_t{1} << 22;
inline constexpr size_t kMaxValueTextBytes = size_t{1} << 27;

// "Value too large: more than 4194304 elements." at `span`, where the value grew.
ErrorPtr too_many_elements(SourceSpan span);
// "Value too large: a string of more than 134217728 bytes." at `span`.
ErrorPtr text_too_long(SourceSpan span);

// The checks at the points where values grow, before the larger value is built.
inline Status check_element_count(size_t elements, SourceSpan span) {
  if (elements > kMaxValueElements) [[unlikely]]
    return too_many_elements(span);
  return ok_status();
}
inline Status check_text_size(size_t bytes, SourceSpan span) {
  if (bytes > kMaxValueTextBytes) [[unlikely]]
    return text_too_long(span);
  return ok_status();
}

}  // namespace tovin
