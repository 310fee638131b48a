#pragma once
#include <cstdint>
#include <string>

#include "importer_backend.h"

namespace corvane {

// The importer that asks the host, made for an importer given by id. Asking needs the
// call-backs into the host, which are not built yet: until then every lookup fails with
// "not implemented", so the registry goes on to its next importer.
class RemoteImporter final : public ImporterBackend {
 public:
  RemoteImporter(uint32_t id, uint64_t communication_id, std::string parent_path)
      : id_(id), communication_id_(communication_id), parent_path_(std::move(parent_path)) {}

  void write_debug(std::string& out) const override;
  HostResult<std::string> canonicalize(const std::string& path) override;
  HostResult<std::string> load(const std::string& path) override;

 private:
  uint32_t id_;
  uint64_t communication_id_;
  std::string parent_path_;
};

}  // namespace corvane
