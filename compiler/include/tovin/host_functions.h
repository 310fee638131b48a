#pragma once
// Functions an embedder adds to a compilation: the callable types and the arguments a call
// hands them.
#include "value/argument_result.h"
#include "value/callable.h"
