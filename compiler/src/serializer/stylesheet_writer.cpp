/*
 * Turns the imports and the tree's top-level statements into one CSS text. A single Serializer
 * gathers both in its buffer, and only then are the last semicolon, the closing newline and any
 * encoding mark added. The first statement that fails ends the run, and its error is returned
 * instead of the text.
 */
#include "serializer/stylesheet_writer.h"

#include <cstdint>
#include <cstring>
#include <string_view>

#include "css/css_stmt.h"
#include "css/css_tree.h"
#include "css/finished_css_tree.h"
#include "serializer/serializer.h"

namespace tovin {

namespace {

constexpr std::string_view kCharsetLine = "@charset \"UTF-8\";\n";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr size_t kReservedBytesPerStmt = 32;

// Whether any byte is 0x80 or more; 32 bytes at a time, the text being the whole output.
bool has_non_ascii(std::string_view text) {
  size_t i = 0;
  for (; i + 32 <= text.size(); i += 32) {
    // Copied out because the text may not be aligned for 64-bit loads. The mask keeps the top bit
    // of each byte, so one test covers all four words.
    uint64_t words[4];
    std::memcpy(words, text.data() + i, 32);
    if ((words[0] | words[1] | words[2] | words[3]) & 0x8080808080808080ull) return true;
  }
  for (; i + 8 <= text.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, text.data() + i, 8);
    if (word & 0x8080808080808080ull) return true;
  }
  for (; i < text.size(); ++i) {
    if (static_cast<unsigned char>(text[i]) >= 0x80) return true;
  }
  return false;
}

}  // namespace

Result<std::string> serialize_stylesheet(CssTree tree, std::vector<CssStmt> imports,
                                         const CompileOptions& options, const SourceMap& source_map,
                                         SourceSpan span) {
  FinishedCssTree finished = TOVIN_TRY(std::move(tree).finish());
  return write_stylesheet(finished, imports, options, source_map, span);
}

Result<std::string> write_stylesheet(const FinishedCssTree& tree, const std::vector<CssStmt>& imports,
                                     const CompileOptions& options, const SourceMap& source_map,
                                     SourceSpan span) {
  Serializer out(options, &source_map, span);
  // Room for the usual output, so that the text is rarely moved while it grows; what is not
  // written is never touched.
  out.buffer.reserve((tree.stmt_count() + imports.size()) * kReservedBytesPerStmt);
  Serializer::TopLevelState top;
  // Both calls share `top`: the first tree statement writes the semicolon the last import still
  // needs.
  for (const CssStmt& stmt : imports) TOVIN_TRY(out.write_top_level(stmt, top));
  TOVIN_TRY(out.write_top_level(tree.top_level(), top));

  bool non_ascii = has_non_ascii(out.buffer);
  // Separators are written by the following statement, so the last one's semicolon is still owed
  // here, compressed or not.
  if (top.needs_semicolon) out.write_byte(';');
  if (!out.buffer.empty()) out.write_optional_newline();
  if (options.emit_charset && non_ascii) {
    out.buffer.insert(0, out.compressed() ? kByteOrderMark : kCharsetLine);
  }
  return out.take_buffer();
}

}  // namespace tovin
