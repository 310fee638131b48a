// Runs the re-parsers of evaluated at-rule text (media query lists, at-root queries, keyframe
// selectors) on arbitrary bytes. The first byte picks the grammar and whether the text maps
// into its span position by position or is shorter-spanned (every span is then the whole
// span); errors are rendered through the source map.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "error/sass_error.h"
#include "source/source_map.h"
#include "parse/query_parser.h"

namespace {

template <class T>
void render(const tovin::SourceMap& map, tovin::Result<T> result) {
  if (result.ok()) return;
  std::string text = tovin::SassError::from_raw(map, std::move(result).take_error(), true)->text();
  if (text.empty()) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t mode = data[0];
  tovin::SourceMap map;
  tovin::SourceFilePtr file = map.add_file("stdin", std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  if (!file) return 0;
  std::string_view text = file->text();
  tovin::SourceSpan span = file->span();
  if ((mode & 4) && span.length() > 0) span = tovin::SourceSpan(span.begin, span.begin + span.length() / 2);
  switch (mode % 4) {
    case 0:
    case 3: render(map, tovin::parse_media_query_list_text(text, span)); break;
    case 1: render(map, tovin::parse_at_root_query_text(text, span)); break;
    case 2: render(map, tovin::parse_keyframe_selectors_text(text, span)); break;
  }
  return 0;
}
