// Parses arbitrary bytes as a stylesheet and renders the error, if any, as the user would see
// it. The first byte picks the syntax; the rest is the source.
#include <cstddef>
#include <cstdint>
#include <string>

#include "source/input_syntax.h"
#include "error/sass_error.h"
#include "source/source_map.h"
#include "lexer/lexer.h"
#include "parse/stylesheet_parser.h"

namespace {

constexpr tovin::InputSyntax kSyntaxes[] = {tovin::InputSyntax::Scss, tovin::InputSyntax::Css,
                                             tovin::InputSyntax::Indented};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const tovin::InputSyntax syntax = kSyntaxes[data[0] % std::size(kSyntaxes)];
  tovin::SourceMap map;
  tovin::SourceFilePtr file = map.add_file("stdin", std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  if (!file) return 0;
  auto lexer = tovin::Lexer::from_file(*file);
  if (!lexer.ok()) return 0;  // not UTF-8
  tovin::StylesheetParser parser(std::move(lexer).take_value(), syntax, "stdin", nullptr,
                                 tovin::SourceSpan::empty_at(file->begin()));
  auto sheet = parser.parse_stylesheet();
  if (!sheet.ok()) {
    std::string text = tovin::SassError::from_raw(map, std::move(sheet).take_error(), data[0] & 0x80)->text();
    if (text.empty()) __builtin_trap();
  }
  return 0;
}
