#pragma once
// The process's one random source, shared by the compiler and its embedder.
#include "utils/random_generator.h"
