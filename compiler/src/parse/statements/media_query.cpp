// The query of @media. Not built yet: fails at the query.
#include "parse/stylesheet_parser.h"

namespace tovin {

Result<Interpolation> StylesheetParser::parse_media_query_list() { return not_supported_yet("@media", lexer_.cursor()); }

}  // namespace tovin
