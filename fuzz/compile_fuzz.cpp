// Compiles an arbitrary stylesheet end to end (the input is read_compile_input's); a failed
// compile must have an error text.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "compile_input.h"
#include "tovin/compile.h"
#include "tovin/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::optional<fuzz_harness::CompileInput> input = fuzz_harness::read_compile_input(data, size);
  if (!input) return -1;
  tovin::SourceMap source_map;
  tovin::Result<std::string> css = tovin::compile_source(std::move(input->source), input->options, source_map);
  if (!css.ok() && css.error().text().empty()) __builtin_trap();
  return 0;
}
