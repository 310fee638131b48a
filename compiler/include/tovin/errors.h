#pragma once
// Errors as values: Result and Status, SassError, and the source map that locates an
// error's text.
#include "error/result.h"
#include "error/sass_error.h"
#include "source/source_map.h"
