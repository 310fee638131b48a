#pragma once
// The operating system's file system as an Fs.
#include "options/fs.h"

namespace tovin {

// `Fs` over the operating system: stat, open/read and realpath. Stateless.
class StdFs final : public Fs {
 public:
  void write_debug(std::string& out) const override { out += "StdFs"; }
  bool is_dir(const std::string& path) override;
  bool is_file(const std::string& path) override;
  OsResult<std::string> read(const std::string& path) override;
  OsResult<std::string> canonicalize(const std::string& path) override;

  // The process-wide instance the default options use.
  static Rc<Fs> shared();
};

}  // namespace tovin
