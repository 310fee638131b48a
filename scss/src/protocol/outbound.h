#pragma once
// The messages that the process sends, with their size pass and writer.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "protocol/unknown_fields.h"
#include "protocol/value.h"

namespace corvane::protocol {

class WireWriter;

// Fields are written in the order the comments give; that order is part of the protocol's
// observable behaviour.

struct ProtocolSourceLocation {
  uint32_t offset = 0;
  uint32_t line = 0;
  uint32_t column = 0;
  SpecialFields special_fields;
};

struct ProtocolSourceSpan {
  std::string text;
  std::optional<ProtocolSourceLocation> start;
  std::optional<ProtocolSourceLocation> end;
  std::string url;
  std::string context;
  SpecialFields special_fields;
};

struct CompileSuccess {
  std::string css;
  std::string source_map;
  SpecialFields special_fields;
};

struct CompileFailure {
  std::string message;
  std::optional<ProtocolSourceSpan> span;
  std::string stack_trace;
  std::string formatted;
  SpecialFields special_fields;
};

// Written: loaded_urls (4), then the result (2 or 3).
struct CompileResponse {
  enum ResultCase : size_t { kNoResult, kSuccess, kFailure };
  std::vector<std::string> loaded_urls;
  std::variant<std::monostate, CompileSuccess, CompileFailure> result;
  SpecialFields special_fields;
};

// Also the layout of FileImportRequest. Written 1, 3, 4, 5.
struct CanonicalizeRequest {
  uint32_t id = 0;
  uint32_t importer_id = 0;
  std::string url;
  bool from_import = false;
  SpecialFields special_fields;
};
using FileImportRequest = CanonicalizeRequest;

// Written 1, 3, 4.
struct ImportRequest {
  uint32_t id = 0;
  uint32_t importer_id = 0;
  std::string url;
  SpecialFields special_fields;
};

// Written: id (1), arguments (5), then the identifier (3 or 4).
struct FunctionCallRequest {
  enum IdentifierCase : size_t { kNoIdentifier, kName, kFunctionId };
  uint32_t id = 0;
  std::vector<Value> arguments;
  std::variant<std::monostate, std::string, uint32_t> identifier;
  SpecialFields special_fields;
};

struct ProtocolError {
  int32_t type = 0;
  uint32_t id = 0;
  std::string message;
  SpecialFields special_fields;
};

struct LogEvent {
  int32_t type = 0;
  std::string message;
  std::optional<ProtocolSourceSpan> span;
  std::string stack_trace;
  std::string formatted;
  SpecialFields special_fields;
};

// Written 5 (id) first, then 1 to 4.
struct VersionResponse {
  uint32_t id = 0;
  std::string protocol_version;
  std::string compiler_version;
  std::string implementation_version;
  std::string implementation_name;
  SpecialFields special_fields;
};

struct OutboundMessage {
  enum Case : size_t {
    kNone,
    kError,
    kCompileResponse,
    kLogEvent,
    kCanonicalizeRequest,
    kImportRequest,
    kFileImportRequest,
    kFunctionCallRequest,
    kVersionResponse,
  };
  std::variant<std::monostate, ProtocolError, CompileResponse, LogEvent, CanonicalizeRequest,
               ImportRequest, FileImportRequest, FunctionCallRequest, VersionResponse>
      message;
  SpecialFields special_fields;

  // Make the message a function-call request, releasing the case it held.
  void set_function_call_request(FunctionCallRequest request) {
    message.emplace<kFunctionCallRequest>(std::move(request));
  }
};

// The encoded size of the message's fields; records the size of every nested message, which
// write_fields then uses as their length prefixes. Run it over the whole message first.
uint64_t compute_size(const OutboundMessage& m);
void write_fields(WireWriter& w, const OutboundMessage& m);

}  // namespace corvane::protocol
