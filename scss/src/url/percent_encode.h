#pragma once
// Percent-encoding by encode set, and percent-decoding, for the URL parser.
#include <string>
#include <string_view>

namespace corvane::url {

// Which bytes besides C0 controls, DEL and non-ASCII are written as %XX.
enum class EncodeSet {
  kC0Control,  // opaque paths
  kFragment,   // " < > `
  kQuery,      // " # < >
  kPath,       // query set and ? ` { }
  kUserinfo,   // path set and / : ; = @ [ \ ] ^ |
  kFilePath,   // path set and %: a file-system path has no escapes of its own
};

// Appends the bytes of `text`, those in `set` as %XX (upper-case hex).
void append_percent_encoded(std::string& out, std::string_view text, EncodeSet set);

// Replaces every valid %XX by its byte; other '%' stay.
std::string percent_decode(std::string_view text);

}  // namespace corvane::url
