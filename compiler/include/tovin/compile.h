#pragma once
// The compile entry point: one source text in, its CSS text or a located error out.
#include "compile/compile_source.h"
