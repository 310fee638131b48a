// Parses arbitrary bytes with the parsers' lean paths on and off: the trees' debug texts
// (spans included), or the errors, must be the same. The first byte picks the syntax.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "source/input_syntax.h"
#include "support/parsed_debug_text.h"

namespace {

constexpr tovin::InputSyntax kSyntaxes[] = {tovin::InputSyntax::Scss, tovin::InputSyntax::Css,
                                             tovin::InputSyntax::Indented};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const tovin::InputSyntax syntax = kSyntaxes[data[0] % std::size(kSyntaxes)];
  const std::string_view source(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string lean = tovin::parsed_debug_text(source, syntax, true);
  const std::string full = tovin::parsed_debug_text(source, syntax, false);
  if (lean != full) {
    std::fprintf(stderr, "lean paths:\n%s\nfull readers:\n%s\n", lean.c_str(), full.c_str());
    __builtin_trap();
  }
  return 0;
}
