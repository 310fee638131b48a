#include "import/remote_importer.h"

#include "utils/debug_text.h"

namespace corvane {

void RemoteImporter::write_debug(std::string& out) const {
  out += "RemoteImporter { id: ";
  out += std::to_string(id_);
  out += ", communication_id: ";
  out += std::to_string(communication_id_);
  out += ", parent_path: ";
  tovin::debug_quoted(out, parent_path_);
  out += " }";
}

HostResult<std::string> RemoteImporter::canonicalize(const std::string&) {
  return HostError::io(IoKind::Other, "not implemented");
}

HostResult<std::string> RemoteImporter::load(const std::string&) {
  return HostError::io(IoKind::Other, "not implemented");
}

}  // namespace corvane
