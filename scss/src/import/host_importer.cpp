/*
 * Reads files from the local disk under a configured folder and turns every canonicalize call
 * away, so only load touches the file system.
 */
#include "import/host_importer.h"

#include "tovin/debug_text.h"
#include "tovin/fs.h"

namespace corvane {

void HostImporter::write_debug(std::string& out) const {
  out += "HostImporter { path: ";
  tovin::debug_quoted(out, path_);
  out += " }";
}

HostResult<std::string> HostImporter::canonicalize(const std::string&) {
  return HostError::io(IoKind::InvalidInput, "Invalid URI");
}

std::string HostImporter::resolve(const std::string& path) const {
  // With the folder "/a", "b.scss" is read from "/a/b.scss" and "/c.scss" from "/c.scss"; an empty
  // folder changes nothing.
  if (path_.empty() || (!path.empty() && path.front() == '/')) return path;
  std::string joined = path_;
  if (joined.back() != '/') joined += '/';
  joined += path;
  return joined;
}

HostResult<std::string> HostImporter::load(const std::string& path) {
  tovin::OsResult<std::string> contents = tovin::StdFs::shared()->read(resolve(path));
  if (!contents.ok()) return HostError::os(contents.error().code);
  return std::move(contents).take_value();
}

}  // namespace corvane
