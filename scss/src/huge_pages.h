#pragma once
// Asks for transparent huge pages for a large block that is about to be filled.
#include <cstddef>

namespace corvane {

// Blocks below this size hold no whole huge page.
inline constexpr size_t kHugePageSize = size_t{2} << 20;

// Asks the system to back the whole huge pages inside [data, data + size) with huge pages when
// they are first touched: a block of megabytes that will be written from end to end then takes
// one fault per 2 MiB instead of one per 4 KiB. Only the aligned interior is marked, so no page
// outside the block is affected; a smaller block, or a system without them, is left as it is.
void advise_huge_pages(void* data, size_t size);

}  // namespace corvane
