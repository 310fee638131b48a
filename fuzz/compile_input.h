#pragma once
// The input of the whole-compile harnesses (compile_fuzz, reference_fuzz): a mode byte, then a
// stylesheet compiled with a few fixed modules to @use, @forward and @import.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "tovin/options.h"

namespace fuzz_harness {

struct CompileInput {
  std::string source;
  tovin::CompileOptions options;
};

// The first byte picks the syntax (bit 0: CSS, else SCSS), the output style (bit 1:
// compressed), @charset (bit 2), unicode error gutters (bit 3), and whether @debug and @warn
// speak (bits 4 to 6 all set; mostly silenced, so that runs stay fast). Empty inputs and
// stylesheets whose own logic may run without end (see bounded_work.h) give nothing, so that
// a timeout is a finding.
std::optional<CompileInput> read_compile_input(const uint8_t* data, size_t size);

}  // namespace fuzz_harness
