#include "serializer/stylesheet_writer.h"

#include <cstdint>
#include <cstring>
#include <string_view>

#include "ast/css/css_stmt.h"
#include "evaluate/css_tree.h"
#include "evaluate/finished_css_tree.h"
#include "serializer/serializer.h"

namespace tovin {

namespace {

constexpr std::string_view kCharsetLine = "@charset \"UTF-8\";\n";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr size_t kReservedBytesPerStmt = 32;

// Whether any byte is 0x80 or more; eight bytes at a time, the text being the whole output.
bool has_non_ascii(std::string_view text) {
  size_t i = 0;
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

// The top-level statements in order, with the separators that depend on the statement written
// before: its ";" and, after a group end, a blank line in the expanded style.
class TopLevelWriter {
 public:
  explicit TopLevelWriter(Serializer& out) : out_(out) {}

  template <class Stmt>
  Status write(const Stmt& stmt) {
    OutputBuffer& buffer = out_.buffer;
    size_t mark = buffer.size();
    if (needs_semicolon_) out_.write_byte(';');
    // A blank line after a group end in the expanded style.
    if (!buffer.empty() && !out_.compressed()) out_.write_text(ends_group_ ? "\n\n" : "\n");
    bool semicolon = stmt.ends_with_semicolon();
    bool group_end = stmt.is_group_end();
    if (!TOVIN_TRY(out_.write_stmt(stmt))) {
      // Invisible: as if it were not there.
      buffer.resize(mark);
      return ok_status();
    }
    needs_semicolon_ = semicolon;
    ends_group_ = group_end;
    return ok_status();
  }

  void end() {
    if (needs_semicolon_) out_.write_byte(';');
    if (!out_.buffer.empty()) out_.write_optional_newline();
  }

 private:
  Serializer& out_;
  bool needs_semicolon_ = false;
  bool ends_group_ = false;
};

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
  TopLevelWriter writer(out);
  for (const CssStmt& stmt : imports) TOVIN_TRY(writer.write(stmt));
  for (CssNode stmt : tree) TOVIN_TRY(writer.write(stmt));

  bool non_ascii = has_non_ascii(out.buffer);
  writer.end();
  if (options.emit_charset && non_ascii) {
    out.buffer.insert(0, out.compressed() ? kByteOrderMark : kCharsetLine);
  }
  return out.take_buffer();
}

}  // namespace tovin
