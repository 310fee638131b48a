/*
 * Draws each id at random, keeping no counter here.
 */
#include "import/next_request_id.h"

#include "tovin/random.h"

namespace corvane {

uint32_t next_request_id() { return tovin::random_next_u32(); }

}  // namespace corvane
