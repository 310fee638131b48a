#pragma once
// A file system of a chain of stylesheets, each loading the next: for tests of deep loading.
#include <cerrno>
#include <charconv>
#include <string>
#include <string_view>
#include <utility>

#include "options/fs.h"

namespace tovin::testing_fs {

// Files "f0.scss" to "f<last>.scss", each loading the next with `rule` ("@use", "@import",
// "@forward"); the last one holds "a { b: c; }". Made on demand, so that a chain of a million
// costs nothing until it is read.
class ChainFs final : public Fs {
 public:
  ChainFs(std::string rule, int last) : rule_(std::move(rule)), last_(last) {}

  void write_debug(std::string& out) const override { out += "ChainFs"; }
  bool is_dir(const std::string&) override { return false; }
  bool is_file(const std::string& path) override { return index_of(path) >= 0; }
  OsResult<std::string> read(const std::string& path) override {
    const int index = index_of(path);
    if (index < 0) return OsError::from_errno(ENOENT);
    if (index == last_) return std::string("a { b: c; }\n");
    return rule_ + " \"f" + std::to_string(index + 1) + ".scss\";\n";
  }
  OsResult<std::string> canonicalize(const std::string& path) override {
    if (index_of(path) < 0) return OsError::from_errno(ENOENT);
    return path;
  }

 private:
  int index_of(std::string_view path) const {
    if (!path.starts_with("f") || !path.ends_with(".scss")) return -1;
    const std::string_view digits = path.substr(1, path.size() - 6);
    int index = -1;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    if (error != std::errc() || end != digits.data() + digits.size() || index > last_) return -1;
    return index;
  }

  std::string rule_;
  int last_;
};

}  // namespace tovin::testing_fs
