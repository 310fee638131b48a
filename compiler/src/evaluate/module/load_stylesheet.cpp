// Visitor::load_stylesheet: from a URL written in a stylesheet to its parsed tree.
#include <string>
#include <utility>

#include "ast/stylesheet.h"
#include "error/sass_error.h"
#include "evaluate/visitor.h"
#include "lexer/lexer.h"
#include "options/compile_options.h"
#include "parse/stylesheet_parser.h"
#include "source/source_map.h"
#include "utils/utf8.h"

namespace tovin {
namespace {

// "file:...", "https:...": a URL of its own, not a path below the base.
bool load_has_scheme(std::string_view url) {
  auto is_alpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  if (url.empty() || !is_alpha(url[0])) return false;
  for (size_t i = 1; i < url.size(); ++i) {
    const char c = url[i];
    if (c == ':') return true;
    if (!is_alpha(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return false;
  }
  return false;
}

// The URL against the url of the stylesheet being run (not its directory: the file system
// decides what the joined path names).
std::string load_joined_path(const std::string& current_url, std::string_view url) {
  if (url.starts_with('/') || load_has_scheme(url)) return std::string(url);
  std::string joined = current_url;
  if (!joined.empty() && !joined.ends_with('/')) joined += '/';
  joined += url;
  return joined;
}

// A file name for the source map: each byte that starts no well-formed sequence becomes U+FFFD.
std::string load_lossy_utf8(std::string text) {
  size_t bad = find_invalid_utf8(text);
  if (bad == std::string::npos) return text;
  std::string out;
  out.reserve(text.size() + 8);
  std::string_view rest = text;
  while (bad != std::string_view::npos) {
    out.append(rest.substr(0, bad));
    out += "\xEF\xBF\xBD";
    rest.remove_prefix(bad + 1);
    bad = find_invalid_utf8(rest);
  }
  out.append(rest);
  return out;
}

}  // namespace

Result<StylesheetPtr> Visitor::load_stylesheet(std::string_view url, SourceSpan span, std::string* canonical_out) {
  Fs& fs = *options.fs;
  std::string name;
  if (OsResult<std::string> canonical = fs.canonicalize(load_joined_path(current_url, url)); canonical.ok()) {
    name = std::move(canonical).take_value();
  } else if (const OsError& refused = canonical.error(); refused.code == 0 && !refused.text.empty()) {
    // Not "not found" but a refusal with a reason (an importer's host answered with an error):
    // reading the URL as written would hide that reason behind "File not found".
    return SassError::from_io_error(std::move(canonical).take_error());
  } else {
    name = std::string(url);
  }
  if (canonical_out) *canonical_out = name;

  if (auto cached = import_cache.find(name); cached != import_cache.end()) return cached->second;

  OsResult<std::string> bytes = fs.read(name);
  if (!bytes.ok()) return SassError::from_io_error(std::move(bytes).take_error());
  std::string text = std::move(bytes).take_value();
  TOVIN_TRY(Lexer::check_text(text, span));

  SourceFilePtr file = source_map.add_file(load_lossy_utf8(name), std::move(text));
  if (!file) return SassError::from_text("Source text too large: 4 GiB or more.", span);
  Lexer lexer = TOVIN_TRY(Lexer::from_file(*file));
  StylesheetParser parser(std::move(lexer), input_syntax_for_path(name), name, &options,
                          SourceSpan::empty_at(file->begin()));
  StylesheetPtr stylesheet = TOVIN_TRY(parser.parse_stylesheet());

  // The first load remembers the path; the second caches its parse for every later one.
  if (loaded_paths.contains(name)) {
    import_cache[name] = stylesheet;
  } else {
    loaded_paths.insert(std::move(name));
  }
  return stylesheet;
}

}  // namespace tovin
