#pragma once
// HostImporter: the importer given by path, which reads files from the local disk.
#include <string>

#include "importer_backend.h"

namespace corvane {

// The importer made for an importer given by path: it reads files from the local disk and
// never canonicalizes, so canonical paths always come from the host. A relative path is read
// under the configured path, an absolute one as it is.
class HostImporter final : public ImporterBackend {
 public:
  explicit HostImporter(std::string path) : path_(std::move(path)) {}

  void write_debug(std::string& out) const override;
  // Always "Invalid URI" (InvalidInput), without looking at the disk.
  HostResult<std::string> canonicalize(const std::string& path) override;
  // The file's bytes unchanged, or the operating system's error for opening or reading it.
  HostResult<std::string> load(const std::string& path) override;

 private:
  // Where `load` looks for the path.
  std::string resolve(const std::string& path) const;

  std::string path_;
};

}  // namespace corvane
