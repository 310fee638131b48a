/*
 * Hands the lexer and syntax to the expression-reading base and keeps the rest for the statement
 * readers.
 */
#include "parse/stylesheet_parser.h"

#include <utility>

namespace tovin {

// Only the pointer to options is kept, so a non-null one must outlive the parser.
StylesheetParser::StylesheetParser(Lexer lexer, InputSyntax syntax, std::string path, const CompileOptions* options,
                                   SourceSpan start_span)
    : ValueParser(std::move(lexer), syntax), path_(std::move(path)), options_(options), start_span_(start_span) {}

}  // namespace tovin
