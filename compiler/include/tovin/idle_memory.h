#pragma once
// What a long-lived embedder calls between requests so that an idle process stays small.
#include "utils/idle_memory.h"
