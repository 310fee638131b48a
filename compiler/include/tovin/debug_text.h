#pragma once
// The debug-text forms the library's records are written in, for host records that sit beside
// them: quoted strings, doubles and booleans.
#include "utils/debug_double.h"
#include "utils/debug_text.h"
