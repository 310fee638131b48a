#pragma once
#include <string>
#include <utility>
#include <variant>

#include "error/os_error.h"
#include "utils/rc.h"

namespace tovin {

// A value or the operating-system style error that prevented it.
template <class T>
class [[nodiscard]] OsResult {
 public:
  OsResult(T value) : data_(std::in_place_index<0>, std::move(value)) {}
  OsResult(OsError error) : data_(std::in_place_index<1>, std::move(error)) {}

  bool ok() const { return data_.index() == 0; }
  explicit operator bool() const { return ok(); }
  T& value() & { return std::get<0>(data_); }
  const T& value() const& { return std::get<0>(data_); }
  T take_value() && { return std::get<0>(std::move(data_)); }
  const OsError& error() const { return std::get<1>(data_); }
  OsError take_error() && { return std::get<1>(std::move(data_)); }

 private:
  std::variant<T, OsError> data_;
};

// The compiler's only way to files, so that an embedding program can serve imports from
// anywhere. Paths are operating-system paths: byte strings, as the system takes them.
// Held through Rc by the options that name it.
class Fs : public RcObject {
 public:
  virtual void write_debug(std::string& out) const = 0;
  // The path names a directory (following symbolic links).
  virtual bool is_dir(const std::string& path) = 0;
  // The path names a regular file (following symbolic links).
  virtual bool is_file(const std::string& path) = 0;
  // The whole contents as bytes.
  virtual OsResult<std::string> read(const std::string& path) = 0;
  // The absolute path without symbolic links, "." or "..".
  virtual OsResult<std::string> canonicalize(const std::string& path) = 0;
};

}  // namespace tovin
