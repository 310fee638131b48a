#pragma once
// Sass values as a host function reads and builds them, and their CSS text.
#include "serializer/serialize_value.h"
#include "source/source_span.h"
#include "value/sass_value.h"
#include "value/value_enums.h"
