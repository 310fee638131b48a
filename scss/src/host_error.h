#pragma once
// HostError, the error of the host part, with HostResult, HostStatus and CORVANE_TRY.
#include <cstdint>
#include <string>
#include <utility>
#include <variant>

#include "protocol/wire_error.h"

namespace corvane {

// The kind of an input/output-style error.
enum class IoKind : uint8_t {
  NotFound,
  PermissionDenied,
  BrokenPipe,
  InvalidInput,
  InvalidData,
  UnexpectedEof,
  Interrupted,
  Other,
};

// An error of the host part: a wire-format reader or writer error, an input/output error
// (from the operating system or with a kind and text of our own), or a plain message.
class HostError {
 public:
  static HostError wire(protocol::WireError error);
  static HostError os(int code);
  static HostError io(IoKind kind, std::string text);
  static HostError message(std::string text);

  // Marks an operating-system error met while a frame body was read from standard input: the
  // process cannot go on after it.
  HostError&& reading_body() && {
    fatal_body_read_ = true;
    return std::move(*this);
  }
  bool fatal_body_read() const { return fatal_body_read_; }

  bool is_wire() const { return source_ == Source::Wire; }
  protocol::WireError wire_error() const { return wire_; }
  IoKind io_kind() const { return kind_; }
  int os_code() const { return os_code_; }
  const std::string& text() const { return text_; }

  // "Os { code: 32, kind: BrokenPipe, message: \"Broken pipe\" }" and the like.
  void write_debug(std::string& out) const;
  // The text alone, as shown to a user.
  void write_text(std::string& out) const;

 private:
  enum class Source : uint8_t { Wire, Os, Io, Message };
  Source source_ = Source::Message;
  protocol::WireError wire_ = protocol::WireError::None;
  IoKind kind_ = IoKind::Other;
  bool fatal_body_read_ = false;
  int os_code_ = 0;
  std::string text_;
};

const char* io_kind_name(IoKind kind);

// A value or the host error that prevented it.
template <class T>
class [[nodiscard]] HostResult {
 public:
  HostResult(T value) : data_(std::in_place_index<0>, std::move(value)) {}
  HostResult(HostError error) : data_(std::in_place_index<1>, std::move(error)) {}

  bool ok() const { return data_.index() == 0; }
  T& value() & { return std::get<0>(data_); }
  T take_value() && { return std::get<0>(std::move(data_)); }
  const HostError& error() const { return std::get<1>(data_); }
  HostError take_error() && { return std::get<1>(std::move(data_)); }

 private:
  std::variant<T, HostError> data_;
};

template <>
class [[nodiscard]] HostResult<void> {
 public:
  HostResult() = default;
  HostResult(HostError error) : error_(std::move(error)), failed_(true) {}

  bool ok() const { return !failed_; }
  void take_value() && {}
  const HostError& error() const { return error_; }
  HostError take_error() && { return std::move(error_); }

 private:
  HostError error_;
  bool failed_ = false;
};

using HostStatus = HostResult<void>;

}  // namespace corvane

// Like TOVIN_TRY, for host results.
#define CORVANE_TRY(...)                                  \
  ({                                                      \
    auto&& corvane_try_result_ = (__VA_ARGS__);           \
    if (!corvane_try_result_.ok())                        \
      return std::move(corvane_try_result_).take_error(); \
    std::move(corvane_try_result_).take_value();          \
  })
