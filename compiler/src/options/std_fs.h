#pragma once
#include <memory>

#include "options/fs.h"

namespace tovin {

// `Fs` over the operating system: stat, open/read and realpath. Stateless.
class StdFs final : public Fs {
 public:
  void write_debug(std::string& out) const override { out += "StdFs"; }
  bool is_dir(const std::filesystem::path& path) override;
  bool is_file(const std::filesystem::path& path) override;
  OsResult<std::string> read(const std::filesystem::path& path) override;
  OsResult<std::filesystem::path> canonicalize(const std::filesystem::path& path) override;

  // The process-wide instance the default options use.
  static std::shared_ptr<Fs> shared();
};

}  // namespace tovin
