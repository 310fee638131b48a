/*
 * Turns a host into its serialized form along one of two paths. Bracketed text is only checked by
 * character and lower-cased; anything else is percent-decoded, mapped to ASCII if needed, then
 * checked and lower-cased.
 */
#include "url/host.h"

#include <idn2.h>

#include <cstdlib>

#include "url/percent_encode.h"

namespace corvane::url {

namespace {

bool host_is_forbidden_domain_char(unsigned char c) {
  if (c <= 0x20 || c == 0x7f) return true;
  static constexpr std::string_view kForbidden = "#%/:<>?@[\\]^|";
  return kForbidden.find(static_cast<char>(c)) != std::string_view::npos;
}

std::optional<std::string> host_parse_ipv6(std::string_view input) {
  // Three characters is the least that leaves something between the brackets, so "[]" fails.
  if (input.size() < 3 || input.back() != ']') return std::nullopt;
  std::string out = "[";
  for (char c : input.substr(1, input.size() - 2)) {
    const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (!hex && c != ':' && c != '.') return std::nullopt;
    out += (c >= 'A' && c <= 'F') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  out += ']';
  return out;
}

std::optional<std::string> host_domain_to_ascii(const std::string& domain) {
  char* ascii = nullptr;
  if (idn2_to_ascii_8z(domain.c_str(), &ascii, IDN2_NFC_INPUT | IDN2_NONTRANSITIONAL) != IDN2_OK) {
    return std::nullopt;
  }
  std::string out(ascii);
  // The library allocated this string, so its own function frees it, after the copy.
  idn2_free(ascii);
  return out;
}

}  // namespace

std::optional<std::string> parse_host(std::string_view input) {
  if (!input.empty() && input.front() == '[') return host_parse_ipv6(input);
  // Decoding comes first because escapes can hide non-ASCII bytes: "b%C3%BCcher" must reach the
  // mapping to become "xn--bcher-kva".
  std::string domain = percent_decode(input);
  bool ascii = true;
  for (char c : domain) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (!ascii) {
    std::optional<std::string> mapped = host_domain_to_ascii(domain);
    if (!mapped) return std::nullopt;
    domain = std::move(*mapped);
  }
  // Checking the decoded text means "a%2Fb" is refused for its '/'.
  for (char& c : domain) {
    if (host_is_forbidden_domain_char(static_cast<unsigned char>(c))) return std::nullopt;
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return domain;
}

}  // namespace corvane::url
