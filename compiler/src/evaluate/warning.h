#pragma once
// Warnings, written to standard error.
#include <string_view>

#include "source/source_span.h"

namespace tovin {

class SourceMap;
struct CompileOptions;

// Writes "Warning: <message>" and the indented location of `span` on standard error, in one
// write; nothing when the options are quiet.
void print_warning(const CompileOptions& options, const SourceMap& source_map, std::string_view message,
                   SourceSpan span);

}  // namespace tovin
