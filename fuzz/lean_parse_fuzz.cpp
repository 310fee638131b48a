// Parses arbitrary bytes with the parsers' lean paths on and off: the trees' debug texts
// (spans included), or the errors, must be the same. The first byte picks the syntax.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "ast/stylesheet.h"
#include "error/sass_error.h"
#include "lexer/lexer.h"
#include "parse/stylesheet_parser.h"
#include "source/input_syntax.h"
#include "source/source_map.h"

namespace {

constexpr tovin::InputSyntax kSyntaxes[] = {tovin::InputSyntax::Scss, tovin::InputSyntax::Css,
                                             tovin::InputSyntax::Indented};

std::string parsed_debug_text(std::string_view source, tovin::InputSyntax syntax, bool lean) {
  tovin::SourceMap map;
  tovin::SourceFilePtr file = map.add_file("stdin", std::string(source));
  auto lexer = tovin::Lexer::from_file(*file);
  if (!lexer.ok()) return {};
  tovin::StylesheetParser parser(std::move(lexer).take_value(), syntax, "stdin", nullptr,
                                 tovin::SourceSpan::empty_at(file->begin()));
  parser.set_lean_paths(lean);
  auto sheet = parser.parse_stylesheet();
  std::string out;
  if (sheet.ok()) {
    sheet.value()->write_debug(out);
  } else {
    out = "error: ";
    sheet.error().write_debug(out);
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const tovin::InputSyntax syntax = kSyntaxes[data[0] % std::size(kSyntaxes)];
  const std::string_view source(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string lean = parsed_debug_text(source, syntax, true);
  const std::string full = parsed_debug_text(source, syntax, false);
  if (lean != full) {
    std::fprintf(stderr, "lean paths:\n%s\nfull readers:\n%s\n", lean.c_str(), full.c_str());
    __builtin_trap();
  }
  return 0;
}
