#include "parse/stylesheet_parser.h"

namespace tovin {

StylesheetParser::StylesheetParser(Lexer lexer, InputSyntax syntax, std::string path, const CompileOptions* options,
                                   SourceSpan start_span)
    : ParserBase(std::move(lexer), syntax),
      path_(std::move(path)),
      options_(options),
      start_span_(start_span),
      flags_(ParserFlags::start_for(syntax)) {}

Lexer StylesheetParser::exchange_lexer(Lexer other) {
  operand_memo_.clear();
  failed_calculations_.clear();
  calculation_interpolation_.clear();
  return ParserBase::exchange_lexer(std::move(other));
}

Result<StylesheetParser::NestingGuard> StylesheetParser::enter_nesting() {
  if (depth_ >= kMaxNestingDepth) return error_here("Nesting too deep.");
  ++depth_;
  return NestingGuard(&depth_);
}

}  // namespace tovin
