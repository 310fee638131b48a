#pragma once
// Mapping a large block's pages in one call before it is filled, rather than a fault per page.
#include "utils/prefault.h"
