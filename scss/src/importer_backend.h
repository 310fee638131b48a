#pragma once
// ImporterBackend: the interface of one importer that the registry asks.
#include <string>

#include "host_error.h"

namespace corvane {

// One importer of a compile request. Both lookups may change the importer's own state, so
// the registry hands them out one at a time.
class ImporterBackend {
 public:
  virtual ~ImporterBackend() = default;

  // The importer's name and fields in the structure form `Name { field: value }`.
  virtual void write_debug(std::string& out) const = 0;
  // A path as the stylesheet wrote it (joined to its base) in; the canonical path out.
  virtual HostResult<std::string> canonicalize(const std::string& path) = 0;
  // The url a stylesheet read under `path` joins its relative loads to; by default its
  // canonical path.
  virtual HostResult<std::string> base_url(const std::string& path) { return canonicalize(path); }
  // A canonical path in; the file's contents as bytes out.
  virtual HostResult<std::string> load(const std::string& path) = 0;
};

}  // namespace corvane
