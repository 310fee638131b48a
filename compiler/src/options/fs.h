#pragma once
// The file-system interface every file access of the compiler goes through.
#include <cassert>
#include <new>
#include <string>
#include <type_traits>
#include <utility>

#include "error/os_error.h"
#include "utils/rc.h"
#include "utils/value_or_error.h"

namespace tovin {

// A value or the operating-system style error that prevented it.
template <class T>
class [[nodiscard]] OsResult : public ValueOrError<T, OsError> {
  using Base = ValueOrError<T, OsError>;

 public:
  OsResult(T value) : Base(typename Base::ValueTag{}, std::move(value)) {}
  OsResult(OsError error) : Base(typename Base::ErrorTag{}, std::move(error)) {}

  const OsError& error() const { return this->error_slot(); }
  OsError take_error() && { return this->take_error_slot(); }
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
  // The url that a stylesheet read under `path` joins its relative loads to: its canonical
  // path, unless the file system keeps a base of its own for the file (an importer that
  // resolves against the file's folder). A question apart from `canonicalize`, so that the
  // base of a file is never taken for the file a later load names.
  virtual OsResult<std::string> base_url(const std::string& path) { return canonicalize(path); }
};

}  // namespace tovin
