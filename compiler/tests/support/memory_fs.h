#pragma once
// An in-memory file system for tests: files by path, and a log of every call made to it.
#include <cerrno>
#include <map>
#include <string>
#include <vector>

#include "options/fs.h"

namespace tovin::testing_fs {

class MemoryFs final : public Fs {
 public:
  void add(std::string path, std::string contents) { files_[std::move(path)] = std::move(contents); }
  // Every canonicalize fails, as with an importer that canonicalizes nothing.
  void refuse_canonicalize() { refuse_canonicalize_ = true; }
  // "read PATH" and "canonicalize PATH", in call order.
  const std::vector<std::string>& calls() const { return calls_; }
  size_t count(const std::string& call) const {
    size_t n = 0;
    for (const std::string& c : calls_) n += c == call;
    return n;
  }

  void write_debug(std::string& out) const override { out += "MemoryFs"; }
  bool is_dir(const std::string& path) override { return is_directory(path); }
  bool is_file(const std::string& path) override { return files_.contains(path); }
  OsResult<std::string> read(const std::string& path) override {
    calls_.push_back("read " + path);
    auto it = files_.find(path);
    if (it == files_.end()) return OsError::from_errno(ENOENT);
    return it->second;
  }
  // Resolves like a host that reads relative URLs against the including file's directory:
  // a component that is not a directory (the including file, or "stdin") is dropped, "." and
  // ".." are applied, and the result must be a file.
  OsResult<std::string> canonicalize(const std::string& path) override {
    calls_.push_back("canonicalize " + path);
    if (refuse_canonicalize_) return OsError::from_errno(EINVAL);
    std::vector<std::string> parts;
    size_t begin = 0;
    while (begin <= path.size()) {
      size_t end = path.find('/', begin);
      if (end == std::string::npos) end = path.size();
      parts.push_back(path.substr(begin, end - begin));
      begin = end + 1;
    }
    std::vector<std::string> kept;
    for (size_t i = 0; i < parts.size(); ++i) {
      const std::string& part = parts[i];
      if (part.empty() || part == ".") continue;
      if (part == "..") {
        if (!kept.empty()) kept.pop_back();
        continue;
      }
      kept.push_back(part);
      if (i + 1 < parts.size() && !is_directory(joined(kept))) kept.pop_back();
    }
    std::string result = joined(kept);
    if (!files_.contains(result)) return OsError::from_errno(ENOENT);
    return result;
  }

 private:
  static std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts) {
      if (!out.empty()) out += '/';
      out += p;
    }
    return out;
  }
  bool is_directory(const std::string& path) const {
    const std::string prefix = path + "/";
    auto it = files_.lower_bound(prefix);
    return it != files_.end() && it->first.starts_with(prefix);
  }

  std::map<std::string, std::string> files_;
  std::vector<std::string> calls_;
  bool refuse_canonicalize_ = false;
};

}  // namespace tovin::testing_fs
