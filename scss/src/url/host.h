#pragma once
// parse_host: the host of a special URL as the URL parser serializes it.
#include <optional>
#include <string>
#include <string_view>

namespace corvane::url {

// The host of a special URL as it is serialized: percent escapes decoded, non-ASCII
// domains in their ASCII (punycode) form, ASCII letters lower-cased, an IPv6 address kept in
// its brackets. Nullopt for an invalid host (forbidden code points, a failed IDNA mapping,
// an unclosed bracket); the empty text gives the empty host.
std::optional<std::string> parse_host(std::string_view input);

}  // namespace corvane::url
