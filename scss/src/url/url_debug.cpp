/*
 * Appends a parsed URL to the caller's string in a Rust-style debug form, part by part in the
 * order of the struct, with absent parts shown as None.
 */
#include "url/url.h"

#include "tovin/debug_text.h"

namespace corvane::url {

namespace {

// A present but empty text is written as Some around empty quotes, so it stays distinct from an
// absent one.
void url_debug_optional_text(std::string& out, const std::optional<std::string>& value) {
  if (!value) {
    out += "None";
    return;
  }
  out += "Some(";
  tovin::debug_quoted(out, *value);
  out += ')';
}

}  // namespace

void Url::write_debug(std::string& out) const {
  out += "Url { scheme: ";
  tovin::debug_quoted(out, scheme);
  out += ", username: ";
  tovin::debug_quoted(out, username);
  out += ", password: ";
  url_debug_optional_text(out, password);
  out += ", host: ";
  url_debug_optional_text(out, host);
  out += ", port: ";
  out += port ? "Some(" + std::to_string(*port) + ")" : std::string("None");
  out += ", path: ";
  tovin::debug_quoted(out, path);
  out += ", query: ";
  url_debug_optional_text(out, query);
  out += ", fragment: ";
  url_debug_optional_text(out, fragment);
  out += " }";
}

}  // namespace corvane::url
