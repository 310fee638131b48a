/*
 * Cleans the text, reads the scheme in lower case, and cuts off fragment and query before looking
 * at the rest. The scheme and the leading slashes then pick the way: file with an optional host,
 * other special schemes with a required authority, the remaining schemes with a host, a rooted
 * path or opaque text. The helpers fill one Url by reference, and a failed host or port makes
 * parse_url drop it half filled and return nullopt.
 */
#include <algorithm>
#include <string>

#include "url/host.h"
#include "url/path_segments.h"
#include "url/percent_encode.h"
#include "url/url.h"

namespace corvane::url {

namespace {

bool url_is_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool url_is_digit(char c) { return c >= '0' && c <= '9'; }

// Leading and trailing C0 controls and spaces go; tabs and newlines go everywhere.
std::string url_clean_input(std::string_view input) {
  while (!input.empty() && static_cast<unsigned char>(input.front()) <= 0x20) input.remove_prefix(1);
  while (!input.empty() && static_cast<unsigned char>(input.back()) <= 0x20) input.remove_suffix(1);
  std::string out;
  out.reserve(input.size());
  for (char c : input) {
    if (c != '\t' && c != '\n' && c != '\r') out += c;
  }
  return out;
}

bool url_is_special_scheme(std::string_view scheme) {
  return scheme == "http" || scheme == "https" || scheme == "ws" || scheme == "wss" || scheme == "ftp" ||
         scheme == "file";
}

// Nullopt here compares unequal to any port number, so a scheme without a default would keep its
// port.
std::optional<uint16_t> url_default_port(std::string_view scheme) {
  if (scheme == "http" || scheme == "ws") return 80;
  if (scheme == "https" || scheme == "wss") return 443;
  if (scheme == "ftp") return 21;
  return std::nullopt;
}

bool url_is_separator(char c, bool special) { return c == '/' || (special && c == '\\'); }

// Splits "path?query#fragment" off the rest; returns the path part.
std::string_view url_take_query_and_fragment(std::string_view rest, Url& url) {
  // The fragment must go first because it may contain a '?': `/p#x?y` has the fragment `x?y` and
  // no query.
  const size_t hash = rest.find('#');
  if (hash != std::string_view::npos) {
    // Made present before anything is appended, so a bare '#' gives an empty fragment, not an
    // absent one; the query below works the same way.
    url.fragment.emplace();
    append_percent_encoded(*url.fragment, rest.substr(hash + 1), EncodeSet::kFragment);
    rest = rest.substr(0, hash);
  }
  const size_t question = rest.find('?');
  if (question != std::string_view::npos) {
    url.query.emplace();
    append_percent_encoded(*url.query, rest.substr(question + 1), EncodeSet::kQuery);
    rest = rest.substr(0, question);
  }
  return rest;
}

// The authority of a special URL other than file: userinfo, host and port. False when invalid.
bool url_parse_special_authority(std::string_view authority, Url& url) {
  // The last '@' ends the userinfo: `a@b@host` has the userinfo `a@b` and the host `host`.
  const size_t at = authority.rfind('@');
  if (at != std::string_view::npos) {
    std::string_view userinfo = authority.substr(0, at);
    authority = authority.substr(at + 1);
    const size_t colon = userinfo.find(':');
    // Without a colon, npos makes substr take the whole userinfo as the username.
    append_percent_encoded(url.username, userinfo.substr(0, colon), EncodeSet::kUserinfo);
    if (colon != std::string_view::npos) {
      url.password.emplace();
      append_percent_encoded(*url.password, userinfo.substr(colon + 1), EncodeSet::kUserinfo);
      // `user:@host` counts as having no password.
      if (url.password->empty()) url.password.reset();
    }
  }
  const size_t bracket = authority.rfind(']');
  const size_t colon = authority.rfind(':');
  // A colon inside brackets belongs to an IPv6 address. In `[::1]` the last colon (index 2) stands
  // before the bracket (4), so there is no port; in `[::1]:8080` it stands after it (5).
  if (colon != std::string_view::npos && (bracket == std::string_view::npos || colon > bracket)) {
    std::string_view digits = authority.substr(colon + 1);
    authority = authority.substr(0, colon);
    // `host:` is accepted and leaves the port unset.
    if (!digits.empty()) {
      uint32_t port = 0;
      for (char c : digits) {
        if (!url_is_digit(c)) return false;
        port = port * 10 + static_cast<uint32_t>(c - '0');
        // Tested after each digit, so `port` is at most 65535 before it is multiplied and cannot
        // overflow; `70000` fails at its fifth digit.
        if (port > 65535) return false;
      }
      // A default port is left out: https with 443 stores nothing, with 8443 it stores 8443.
      if (url_default_port(url.scheme) != port) url.port = static_cast<uint16_t>(port);
    }
  }
  if (authority.empty()) return false;
  url.host = parse_host(authority);
  return url.host.has_value() && !url.host->empty();
}

}  // namespace

std::optional<Url> parse_url(std::string_view raw) {
  const std::string input = url_clean_input(raw);
  // `text` and `rest` are views into `input`, which has to outlive them.
  std::string_view text = input;

  if (text.empty() || !url_is_alpha(text.front())) return std::nullopt;
  size_t colon = 1;
  while (colon < text.size() &&
         (url_is_alpha(text[colon]) || url_is_digit(text[colon]) || text[colon] == '+' || text[colon] == '-' ||
          text[colon] == '.')) {
    ++colon;
  }
  // The scan stops at the first character a scheme cannot hold, and that must be the colon:
  // `a/b:c` is rejected.
  if (colon >= text.size() || text[colon] != ':') return std::nullopt;

  Url url;
  url.scheme.reserve(colon);
  for (char c : text.substr(0, colon)) url.scheme += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  std::string_view rest = text.substr(colon + 1);
  const bool special = url_is_special_scheme(url.scheme);
  rest = url_take_query_and_fragment(rest, url);

  if (url.scheme == "file") {
    url.host.emplace();
    if (rest.size() >= 2 && url_is_separator(rest[0], true) && url_is_separator(rest[1], true)) {
      rest.remove_prefix(2);
      size_t end = 0;
      while (end < rest.size() && !url_is_separator(rest[end], true)) ++end;
      std::optional<std::string> host = parse_host(rest.substr(0, end));
      if (!host) return std::nullopt;
      if (*host != "localhost") url.host = std::move(*host);
      rest.remove_prefix(end);
    }
    url.path = parse_hierarchical_path(rest, true);
    return url;
  }

  if (special) {
    while (!rest.empty() && url_is_separator(rest.front(), true)) rest.remove_prefix(1);
    size_t end = 0;
    while (end < rest.size() && !url_is_separator(rest[end], true)) ++end;
    if (!url_parse_special_authority(rest.substr(0, end), url)) return std::nullopt;
    url.path = parse_hierarchical_path(rest.substr(end), true);
    return url;
  }

  if (rest.size() >= 2 && rest[0] == '/' && rest[1] == '/') {
    rest.remove_prefix(2);
    // Without a further slash find gives npos, which min turns into the length, so remove_prefix
    // stays within the view.
    const size_t end = std::min(rest.find('/'), rest.size());
    url.host.emplace();
    append_percent_encoded(*url.host, rest.substr(0, end), EncodeSet::kC0Control);
    rest.remove_prefix(end);
    if (!rest.empty()) url.path = parse_hierarchical_path(rest, false);
    return url;
  }
  if (!rest.empty() && rest.front() == '/') {
    url.path = parse_hierarchical_path(rest, false);
    return url;
  }
  // Opaque text has no host and no segments: `mailto:a@b` gives the path `a@b`.
  append_percent_encoded(url.path, rest, EncodeSet::kC0Control);
  return url;
}

}  // namespace corvane::url
