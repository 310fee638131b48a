#pragma once
// The settings of one compilation: output style, input syntax, file system, custom functions.
#include "options/compile_options.h"
#include "options/style_mode.h"
#include "source/input_syntax.h"
