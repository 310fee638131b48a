/*
 * Builds errors from four kinds of source and prints them in two forms, one for diagnostics and
 * one for users. Each factory fills just the fields its source needs, and both writers switch on
 * that source to decide which fields to read, so a new source needs a case in each.
 */
#include "host_error.h"

#include <cerrno>
#include <cstring>
#include <string_view>

#include "tovin/debug_text.h"

namespace corvane {

namespace {

IoKind kind_of_errno(int code) {
  switch (code) {
    case ENOENT: return IoKind::NotFound;
    case EACCES:
    case EPERM: return IoKind::PermissionDenied;
    case EPIPE: return IoKind::BrokenPipe;
    case EINVAL: return IoKind::InvalidInput;
    case EINTR: return IoKind::Interrupted;
    // A code without a kind of its own, such as ENOSPC, can still be told apart by os_code_.
    default: return IoKind::Other;
  }
}

}  // namespace

const char* io_kind_name(IoKind kind) {
  switch (kind) {
    case IoKind::NotFound: return "NotFound";
    case IoKind::PermissionDenied: return "PermissionDenied";
    case IoKind::BrokenPipe: return "BrokenPipe";
    case IoKind::InvalidInput: return "InvalidInput";
    case IoKind::InvalidData: return "InvalidData";
    case IoKind::UnexpectedEof: return "UnexpectedEof";
    case IoKind::Interrupted: return "Interrupted";
    case IoKind::Other: return "Other";
  }
  // Reached only by a value outside the enumerators.
  return "Other";
}

// text_ stays empty here: the name is looked up from wire_ when the error is written.
HostError HostError::wire(protocol::WireError error) {
  HostError e;
  e.source_ = Source::Wire;
  e.wire_ = error;
  return e;
}

HostError HostError::os(int code) {
  HostError e;
  e.source_ = Source::Os;
  e.os_code_ = code;
  e.kind_ = kind_of_errno(code);
  // Copied at once, since a later strerror call may overwrite the text it returned.
  e.text_ = std::strerror(code);
  return e;
}

HostError HostError::io(IoKind kind, std::string text) {
  HostError e;
  e.source_ = Source::Io;
  e.kind_ = kind;
  e.text_ = std::move(text);
  return e;
}

HostError HostError::message(std::string text) {
  HostError e;
  e.source_ = Source::Message;
  e.text_ = std::move(text);
  return e;
}

void HostError::write_debug(std::string& out) const {
  switch (source_) {
    case Source::Wire:
      out += "WireError(";
      out += protocol::wire_error_name(wire_);
      out += ')';
      return;
    case Source::Os:
      out += "Os { code: ";
      out += std::to_string(os_code_);
      out += ", kind: ";
      out += io_kind_name(kind_);
      out += ", message: ";
      tovin::debug_quoted(out, text_);
      out += " }";
      return;
    case Source::Io:
      out += "Custom { kind: ";
      out += io_kind_name(kind_);
      out += ", error: ";
      tovin::debug_quoted(out, text_);
      out += " }";
      return;
    case Source::Message:
      tovin::debug_quoted(out, text_);
      return;
  }
}

void HostError::write_text(std::string& out) const {
  switch (source_) {
    case Source::Wire: out += protocol::wire_error_name(wire_); return;
    case Source::Os:
      // EPIPE comes out as "Broken pipe (os error 32)", without the kind that the debug form adds.
      out += text_;
      out += " (os error ";
      out += std::to_string(os_code_);
      out += ')';
      return;
    case Source::Io:
    case Source::Message: out += text_; return;
  }
}

}  // namespace corvane
