#include "import/remote_url_text.h"

#include <optional>
#include <string_view>

#include "logging/log.h"
#include "tovin/debug_text.h"
#include "url/percent_encode.h"
#include "url/url.h"

namespace corvane {

namespace {

constexpr std::string_view kUrlTextTarget = log_target::kRemoteImporter;

// The path split into components: repeated and trailing '/' give none, "." is skipped, ".."
// removes the last component but never the root.
std::string url_text_normalise_path(std::string_view path) {
  // Except as the bare root, `out` never ends in '/', which the steps below rely on.
  // "/a//b/./../c/" grows to "/a", then "/a/b", shrinks to "/a" and ends as "/a/c".
  std::string out = "/";
  size_t start = 0;
  while (start < path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view component = path.substr(start, end - start);
    start = end + 1;
    if (component.empty() || component == ".") continue;
    if (component == "..") {
      const size_t cut = out.rfind('/');
      // For "/a" and for "/" the last slash is at 0, and a length of 1 keeps the root.
      out.resize(cut == 0 ? 1 : cut);
      continue;
    }
    if (out.size() > 1) out += '/';
    out += component;
  }
  return out;
}

}  // namespace

HostResult<std::string> remote_url_text(const std::string& path) {
  const std::optional<url::Url> parsed = url::parse_url(path);
  const bool absolute = !path.empty() && path.front() == '/';
  CORVANE_LOG(Debug, kUrlTextTarget,
              "path: " + tovin::debug_quoted_text(path) + ", absolute: " + (absolute ? "true" : "false"));

  if (!parsed) {
    if (!absolute) {
      CORVANE_LOG(Warn, kUrlTextTarget, "invalid path encountered returning error (invalid path)");
      return HostError::io(IoKind::InvalidInput, "Invalid path");
    }
    // A file-system path holds no escapes: a '%' or a blank in it is a character of the name.
    std::string text = "file://";
    url::append_percent_encoded(text, path, url::EncodeSet::kFilePath);
    return text;
  }

  CORVANE_LOG(Info, kUrlTextTarget, [&] {
    std::string line = "parsed: ";
    parsed->write_debug(line);
    return line;
  }());
  CORVANE_LOG(Debug, kUrlTextTarget, "schema: " + parsed->scheme);
  // The caller's own text goes back, not one put together from the parsed parts.
  if (parsed->scheme != "file") return path;

  CORVANE_LOG(Info, kUrlTextTarget, "making file absolute");
  std::string normalised = url_text_normalise_path(parsed->path);
  CORVANE_LOG(Info, kUrlTextTarget, "absolute path: " + tovin::debug_quoted_text(normalised));
  std::string text = "file://" + normalised;
  CORVANE_LOG(Info, kUrlTextTarget, "final output path: " + tovin::debug_quoted_text(text));
  return text;
}

}  // namespace corvane
