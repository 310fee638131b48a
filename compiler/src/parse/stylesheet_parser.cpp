#include "parse/stylesheet_parser.h"

#include "parse/names.h"

namespace tovin {

StylesheetParser::StylesheetParser(Lexer lexer, InputSyntax syntax, std::string path, const CompileOptions* options,
                                   SourceSpan start_span)
    : ParserBase(std::move(lexer), syntax),
      path_(std::move(path)),
      options_(options),
      start_span_(start_span),
      flags_(ParserFlags::start_for(syntax)) {}

Result<StylesheetParser::NestingGuard> StylesheetParser::enter_nesting() {
  if (depth_ >= kMaxNestingDepth) return error_here("Nesting too deep.");
  ++depth_;
  return NestingGuard(&depth_);
}

}  // namespace tovin
