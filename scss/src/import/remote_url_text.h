#pragma once
// remote_url_text: the URL a remote importer asks the host about, made from a compiler path.
#include <string>

#include "host_error.h"

namespace corvane {

// The URL text a remote importer asks the host about for a path the compiler gave (any but
// "stdin"):
// - an absolute path that is no URL becomes "file://" and the path, percent-encoded;
// - a `file:` URL keeps only its path, with empty segments and a trailing '/' removed;
// - a URL of another scheme stays as it is;
// - anything else fails with InvalidInput "Invalid path".
HostResult<std::string> remote_url_text(const std::string& path);

}  // namespace corvane
