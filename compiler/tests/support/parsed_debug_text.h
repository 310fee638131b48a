#pragma once
// The debug text of a stylesheet's parse, spans included, or of the error it stops with: what
// parsing with the lean paths on must give exactly as with them off.
#include <string>
#include <string_view>

#include "ast/stylesheet.h"
#include "error/sass_error.h"
#include "lexer/lexer.h"
#include "parse/stylesheet_parser.h"
#include "source/input_syntax.h"
#include "source/source_map.h"

namespace tovin {

inline std::string parsed_debug_text(std::string_view source, InputSyntax syntax, bool lean) {
  SourceMap map;
  SourceFilePtr file = map.add_file("lean.scss", std::string(source));
  auto lexer = Lexer::from_file(*file);
  if (!lexer.ok()) return "not text";
  StylesheetParser parser(std::move(lexer).take_value(), syntax, "lean.scss", nullptr,
                          SourceSpan::empty_at(file->begin()));
  parser.set_lean_paths(lean);
  Result<StylesheetPtr> sheet = parser.parse_stylesheet();
  std::string out;
  if (sheet.ok()) {
    sheet.value()->write_debug(out);
  } else {
    out = "error: ";
    sheet.error().write_debug(out);
  }
  return out;
}

}  // namespace tovin
