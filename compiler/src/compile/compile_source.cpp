#include "compile/compile_source.h"

#include <utility>

#include "error/sass_error.h"
#include "lexer/lexer.h"
#include "options/compile_options.h"
#include "parse/stylesheet_parser.h"
#include "source/source_map.h"

namespace tovin {

// Parses only: the evaluator is not connected yet, so a stylesheet that parses fails with a
// clear message instead of producing CSS.
Result<std::string> compile_source(std::string_view source, const CompileOptions& options,
                                   SourceMap& source_map) {
  SourceFilePtr file = source_map.add_file("stdin", std::string(source));
  const SourceSpan start_span = SourceSpan::empty_at(file->begin());
  auto fail = [&](ErrorPtr error) { return SassError::from_raw(source_map, std::move(error), options.unicode_errors); };

  Result<Lexer> lexer = Lexer::from_file(*file);
  if (!lexer.ok()) return fail(std::move(lexer).take_error());
  StylesheetParser parser(std::move(lexer).take_value(), options.syntax.value_or(InputSyntax::Scss), "stdin",
                          &options, start_span);
  Result<StylesheetPtr> sheet = parser.parse_stylesheet();
  if (!sheet.ok()) return fail(std::move(sheet).take_error());
  return fail(SassError::from_message("Evaluation is not supported yet.", start_span));
}

}  // namespace tovin
