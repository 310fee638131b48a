#pragma once
// Url and parse_url: the absolute-URL parser that remote importers read paths with.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvane::url {

// A parsed absolute URL, every part serialized as the parser left it (percent-encoded,
// dot segments removed). Absent parts are nullopt; a present but empty part is "".
struct Url {
  std::string scheme;  // lower case, without ':'
  std::string username;
  std::optional<std::string> password;
  std::optional<std::string> host;  // ASCII; empty for a file URL without host
  std::optional<uint16_t> port;
  std::string path;  // "/a/b" for hierarchical URLs; the opaque text otherwise
  std::optional<std::string> query;
  std::optional<std::string> fragment;

  // `Url { scheme: "file", username: "", ... }` with texts quoted.
  void write_debug(std::string& out) const;
};

// Parses an absolute URL (there is no base). Nullopt when the text is no URL: no scheme, a
// special URL without a valid host, a bad port.
std::optional<Url> parse_url(std::string_view input);

}  // namespace corvane::url
