/*
 * Builds a warning's whole text in memory, then hands it to stderr and flushes.
 */
#include "evaluate/warning.h"

#include <cstdio>
#include <string>

#include "options/compile_options.h"
#include "source/source_map.h"

namespace tovin {

void print_warning(const CompileOptions& options, const SourceMap& source_map, std::string_view message,
                   SourceSpan span) {
  if (options.quiet) return;
  std::string out = "Warning: ";
  out += message;
  out += '\n';
  // When locate() fails, the message still goes out, without a location line.
  if (SourceLocation where; source_map.locate(span, where)) {
    out += "    ./";
    out += where.file->name();
    out += ':';
    // Stored positions are one less than printed: begin_line 0 shows as 1.
    out += std::to_string(where.begin_line + 1);
    out += ':';
    out += std::to_string(where.begin_column + 1);
    out += '\n';
  }
  std::fwrite(out.data(), 1, out.size(), stderr);
  std::fflush(stderr);
}

}  // namespace tovin
