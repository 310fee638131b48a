#pragma once
// The text of loud comments as written out, their later lines re-indented.
#include <cstdint>
#include <string>
#include <string_view>

namespace tovin {

class OutputBuffer;
class Serializer;
struct CssComment;

// Appends a later line of a loud comment that started at `column` of its source line: the
// line's leading whitespace (w bytes) becomes w - column spaces, or none when w < column. So
// the comment keeps its indentation relative to its first line wherever it is written.
void reindent_comment_line(std::string& out, std::string_view line, uint32_t column);
void reindent_comment_line(OutputBuffer& out, std::string_view line, uint32_t column);

// The comment's text with its first line trimmed and its later lines re-indented.
void write_comment(Serializer& out, const CssComment& comment);

}  // namespace tovin
