#pragma once
// WireError: why reading or writing the wire format failed, and WIRE_TRY to pass it on.
#include <cstdint>

namespace corvane::protocol {

// Why reading or writing the protobuf wire format failed. `None` is success, so that the
// readers can return it cheaply from every step.
enum class WireError : uint8_t {
  None,
  UnexpectedEof,     // the bytes end inside a field, a tag or a frame header
  IncorrectVarint,   // a varint longer than 10 bytes or beyond 64 bits
  Uint32Overflow,    // a uint32 varint longer than 5 bytes or beyond 32 bits
  InvalidTag,        // field number 0 or beyond 2^29 - 1
  InvalidWireType,   // wire type 6 or 7
  InvalidUtf8,       // a text field that is not UTF-8
  RecursionLimit,    // messages nested deeper than the limit
  UnmatchedEndGroup, // an end-group without its start
  TruncatedMessage,  // a length that runs past the end of the enclosing bytes
  MessageTooLarge,   // more than 2147483647 bytes to write or to read in one frame
};

const char* wire_error_name(WireError error);

}  // namespace corvane::protocol

// Evaluates a WireError expression and returns it from the enclosing function unless it is
// `None`.
#define WIRE_TRY(...)                                                            \
  do {                                                                           \
    ::corvane::protocol::WireError wire_try_error_ = (__VA_ARGS__);              \
    if (wire_try_error_ != ::corvane::protocol::WireError::None) return wire_try_error_; \
  } while (0)
