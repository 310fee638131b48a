#pragma once
// Parses a registered file as SCSS with no options, as the parse benchmarks do.
#include "ast/stylesheet.h"
#include "lexer/lexer.h"
#include "parse/stylesheet_parser.h"
#include "source/source_map.h"

namespace tovin::bench {

// The file's stylesheet, or the parse error; the text is checked as the compile checks it.
inline Result<StylesheetPtr> parse_scss(const SourceFile& file) {
  Result<Lexer> lexer = Lexer::from_file(file);
  if (!lexer.ok()) return std::move(lexer).take_error();
  StylesheetParser parser(std::move(lexer).take_value(), InputSyntax::Scss, file.name(), nullptr,
                          SourceSpan::empty_at(file.begin()));
  return parser.parse_stylesheet();
}

}  // namespace tovin::bench
