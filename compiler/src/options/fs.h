#pragma once
#include <cassert>
#include <new>
#include <string>
#include <type_traits>
#include <utility>

#include "error/os_error.h"
#include "utils/rc.h"

namespace tovin {

// A value or the operating-system style error that prevented it.
template <class T>
class [[nodiscard]] OsResult {
 public:
  OsResult(T value) : ok_(true) { new (&value_) T(std::move(value)); }
  OsResult(OsError error) : ok_(false) { new (&error_) OsError(std::move(error)); }
  OsResult(OsResult&& other) noexcept(std::is_nothrow_move_constructible_v<T>) : ok_(other.ok_) {
    if (ok_) {
      new (&value_) T(std::move(other.value_));
    } else {
      new (&error_) OsError(std::move(other.error_));
    }
  }
  OsResult& operator=(OsResult&& other) noexcept(std::is_nothrow_move_constructible_v<T>) {
    if (this != &other) {
      destroy();
      ok_ = other.ok_;
      if (ok_) {
        new (&value_) T(std::move(other.value_));
      } else {
        new (&error_) OsError(std::move(other.error_));
      }
    }
    return *this;
  }
  OsResult(const OsResult&) = delete;
  OsResult& operator=(const OsResult&) = delete;
  ~OsResult() { destroy(); }

  bool ok() const { return ok_; }
  explicit operator bool() const { return ok(); }
  T& value() & {
    assert(ok_);
    return value_;
  }
  const T& value() const& {
    assert(ok_);
    return value_;
  }
  T take_value() && {
    assert(ok_);
    return std::move(value_);
  }
  const OsError& error() const {
    assert(!ok_);
    return error_;
  }
  OsError take_error() && {
    assert(!ok_);
    return std::move(error_);
  }

 private:
  void destroy() {
    if (ok_) {
      value_.~T();
    } else {
      error_.~OsError();
    }
  }

  union {
    T value_;
    OsError error_;
  };
  bool ok_;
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
