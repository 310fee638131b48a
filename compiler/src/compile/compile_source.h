#pragma once
// The library's top-level entry: one source text in, its CSS text or the error out.
#include <string>

#include "error/result.h"

namespace tovin {

struct CompileOptions;
class SourceMap;

// Moves `source` into `source_map` as the file "stdin", parses it by the options' syntax,
// evaluates it, finishes the CSS tree and writes it in the options' style. The error is
// already resolved through the source map (SassError::from_raw), ready for write_text.
Result<std::string> compile_source(std::string source, const CompileOptions& options, SourceMap& source_map);

}  // namespace tovin
