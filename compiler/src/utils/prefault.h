#pragma once
// Mapping pages that are about to be written in one call rather than one fault each.
#include <cstddef>

namespace tovin {

// Asks the system to map the pages holding [begin, begin + bytes), which must be writable
// memory of this process, for writing now: one call
// costs less than the faults of first writing them one by one. Only a hint: where the platform
// has no such call, or refuses it, the pages fault in as they are written.
void prefault_pages(void* begin, size_t bytes);

// Whether the page holding `address`, memory of this process, is mapped already: memory the
// allocator hands out again usually is, and then needs no prefault_pages. False where the
// platform cannot tell.
bool page_is_mapped(const void* address);

}  // namespace tovin
