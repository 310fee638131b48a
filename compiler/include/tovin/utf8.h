#pragma once
// The UTF-8 check and codec the compiler reads its sources with.
#include "utils/utf8.h"
