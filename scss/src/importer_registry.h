#pragma once
// A compile request's importers (ImporterRegistry) and the file system over them (ImporterFs).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host_error.h"
#include "importer_backend.h"
#include "tovin/fs.h"

namespace corvane {

namespace protocol {
struct Importer;
}

// The importers of one compile request, asked in order: the first success wins and the
// errors of those asked before it are dropped. When none succeeds, the first reason a host
// gave is the error, else "File not found".
class ImporterRegistry {
 public:
  // The parent path a request without a usable input URL keeps.
  static constexpr const char* kPlaceholderParentPath = "corvane-sass";

  explicit ImporterRegistry(uint64_t communication_id) : communication_id_(communication_id) {}

  uint64_t communication_id() const { return communication_id_; }
  const std::string& parent_path() const { return parent_path_; }
  // Must be final before any importer is added: remote importers copy it.
  void set_parent_path(std::string path) { parent_path_ = std::move(path); }

  // Appends the importer the entry names. A file importer is refused with "not implemented"
  // and nothing is appended; an entry with no case set names no importer and is skipped.
  HostStatus add(protocol::Importer entry);
  void add_backend(std::unique_ptr<ImporterBackend> importer) { importers_.push_back(std::move(importer)); }
  size_t size() const { return importers_.size(); }

  // Both answer the first host's reason, or "File not found" (NotFound), when no importer
  // succeeds.
  HostResult<std::string> read(const std::string& path);
  HostResult<std::string> canonicalize(const std::string& path);
  // The same search for the url a stylesheet read under `path` joins its loads to.
  HostResult<std::string> base_url(const std::string& path);

  // "ImporterRegistry { importers: [...], communication_id: 1, parent_path: \"...\" }".
  void write_debug(std::string& out) const;

 private:
  // Asks the importers in order through `lookup` (canonicalize or base_url), logging each answer.
  HostResult<std::string> first_answer(const std::string& path,
                                       HostResult<std::string> (ImporterBackend::*lookup)(const std::string&));

  std::vector<std::unique_ptr<ImporterBackend>> importers_;
  uint64_t communication_id_;
  std::string parent_path_ = kPlaceholderParentPath;
};

// The compiler's file system for one request: every lookup goes to the registry's importers.
// Every path counts as both a file and a directory; the importers decide what exists.
class ImporterFs final : public tovin::Fs {
 public:
  explicit ImporterFs(ImporterRegistry registry) : registry_(std::move(registry)) {}

  void write_debug(std::string& out) const override;
  bool is_dir(const std::string& path) override;
  bool is_file(const std::string& path) override;
  tovin::OsResult<std::string> read(const std::string& path) override;
  tovin::OsResult<std::string> canonicalize(const std::string& path) override;
  tovin::OsResult<std::string> base_url(const std::string& path) override;

 private:
  // Exclusive access to the registry for one whole lookup, the remote importers' exchanges
  // with the host included. There is one thread and importers never call back into the file
  // system, so a second holder means a broken invariant: the process stops.
  class RegistryLock {
   public:
    explicit RegistryLock(ImporterFs& fs);
    ~RegistryLock() { held_ = false; }
    RegistryLock(const RegistryLock&) = delete;
    RegistryLock& operator=(const RegistryLock&) = delete;

   private:
    bool& held_;
  };

  ImporterRegistry registry_;
  bool locked_ = false;
};

}  // namespace corvane
